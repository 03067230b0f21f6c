#include "libs/log-store/src/client-log/Appender.h"

#include <fmt/core.h>

#include <filesystem>
#include <system_error>
#include <utility>

#include "libs/log-store/src/OwnFolder.h"
#include "libs/log-store/src/client-log/LocalTime.h"
#include "platform/base/include/ThreadName.h"

namespace ostrel {
namespace {

constexpr size_t kMaxTextSize = 16254;
constexpr size_t kWakeWriterSize = kBlockStorageSize / 3;
constexpr size_t kNearlyFullSize = kBlockStorageSize * 4 / 5;
constexpr std::chrono::minutes kFlushPeriod{15};

/// Writes the block that a crashed run left in `cache` to the day's file, between the marks, and empties the
/// cache.
void RecoverCachedBlock(std::span<char> cache, DayFile::Locked& day) {
  const std::string block = TakeBlock(cache);
  if (block.empty()) return;
  const std::string mark = fmt::format("[{},{}][{}]", getpid(), gettid(), FormatNoteTime(std::time(nullptr)));
  day.Append(NoteBlock("~~~~~ begin of mmap ~~~~~\n") + block +
             NoteBlock(fmt::format("~~~~~ end of mmap ~~~~~{}\n", mark)));
}

}  // namespace

Appender::OpenResult Appender::appender_open(const std::string& folder, const std::string& prefix,
                                             uint64_t fileSizeLimit) {
  const std::scoped_lock lifeLock(m_lifeMutex);
  std::error_code ignored;  // an empty folder is the working directory
  const std::string pathPrefix = std::filesystem::absolute(folder, ignored).string() + "/" + prefix;
  // A prefix may name a folder of its own, and the files live there.
  if (!PrepareOwnFolder("log folder", std::filesystem::path(pathPrefix).parent_path().string())) {
    return OpenResult::kUnusableFolder;
  }
  DayFile file(pathPrefix, fileSizeLimit);
  // The file is locked before the block leaves the cache, as the writer does. While another writer holds it,
  // the crashed run's block stays in the cache and this run's lines are gathered apart from it, until the
  // writer has the lock; a run that never has it leaves the block to a later one.
  std::span<char> unrecovered = m_cache.emplace(pathPrefix + ".mmap2").Storage();
  if (CompleteBlock(unrecovered).empty()) {
    TakeBlock(unrecovered);  // zeroes whatever else it held
    unrecovered = {};
  } else if (std::optional<DayFile::Locked> day = file.Lock()) {
    RecoverCachedBlock(unrecovered, *day);
    unrecovered = {};
  }

  const std::scoped_lock lock(m_mutex);
  m_block.emplace(unrecovered.empty() ? m_cache->Storage() : m_cache->Spare());
  try {
    m_writer = std::thread(&Appender::RunWriter, this, std::move(file), unrecovered);
  } catch (const std::system_error&) {
    m_block.reset();
    m_cache.reset();
    return OpenResult::kNoWriter;
  }
  m_open = true;
  return OpenResult::kOpen;
}

void Appender::appender_write(std::string text) {
  if (text.size() > kMaxTextSize) text.resize(kMaxTextSize);
  if (!text.ends_with('\n')) text += '\n';

  const std::scoped_lock lock(m_mutex);
  if (!m_open) return;
  if (m_block->Size() >= kNearlyFullSize) {
    text = fmt::format("[F][ sg_buffer_async.Length() >= BUFFER_BLOCK_LENTH*4/5, len: {}\n", m_block->Size());
  }
  m_block->Append(text);
  if (m_block->Size() >= kWakeWriterSize && !std::exchange(m_flushWanted, true)) m_wakeUp.notify_one();
}

void Appender::Flush() {
  const std::scoped_lock lock(m_mutex);
  m_flushWanted = m_open;
  m_wakeUp.notify_one();
}

void Appender::Close() {
  const std::scoped_lock lifeLock(m_lifeMutex);
  if (!m_writer.joinable()) return;
  {
    const std::scoped_lock lock(m_mutex);
    m_block->Append("\n");
    m_open = false;
  }
  m_wakeUp.notify_one();
  m_writer.join();
  m_block.reset();
  m_cache.reset();
}

void Appender::RunWriter(DayFile file, std::span<char> unrecovered) {
  platform::SetThreadName("log-appender");
  for (bool open = true; open;) {
    std::unique_lock lock(m_mutex);
    m_wakeUp.wait_for(lock, kFlushPeriod, [this] { return m_flushWanted || !m_open; });
    m_flushWanted = false;
    open = m_open;
    if (m_block->Size() == 0) continue;
    lock.unlock();

    // The file is locked before the block leaves the cache: when its lock is not had in time, the records
    // stay there for the next write, or for the next run.
    std::optional<DayFile::Locked> day = file.Lock();
    if (!day) continue;
    if (!unrecovered.empty()) RecoverCachedBlock(std::exchange(unrecovered, {}), *day);
    lock.lock();
    const std::string block = m_block->Take();
    lock.unlock();
    if (!block.empty()) day->Append(block);
  }
}

}  // namespace ostrel
