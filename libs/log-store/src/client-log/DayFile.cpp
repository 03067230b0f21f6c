#include "libs/log-store/src/client-log/DayFile.h"

#include <fcntl.h>
#include <fmt/core.h>
#include <sys/file.h>

#include <filesystem>

#include "libs/log-store/src/OwnFolder.h"
#include "libs/log-store/src/client-log/Block.h"
#include "libs/log-store/src/client-log/LocalTime.h"
#include "platform/base/include/OwnFiles.h"

namespace ostrel {
namespace {

constexpr std::time_t kClockJumpSeconds = 300;

/// Writes all of `blocks` or none, since half a block would hide every later one. Answers the error number.
int AppendWhole(int file, std::string_view blocks) {
  const off_t size = lseek(file, 0, SEEK_END);
  if (platform::WriteAll(file, blocks)) return 0;
  const int error = errno;
  return ftruncate(file, size) == 0 ? error : errno;
}

/// Never through a link, and only into a file of ours: the name may have been taken by somebody else.
platform::UniqueFd OpenDayFile(const std::string& path) {
  constexpr int kFlags = O_WRONLY | O_CREAT | O_APPEND;
  platform::UniqueFd file = platform::OpenOwnFile(path, kFlags, 0666);
  // The folder may have been removed since; it is made again as at opening.
  if (!file && errno == ENOENT &&
      PrepareOwnFolder("log folder", std::filesystem::path(path).parent_path().string())) {
    file = platform::OpenOwnFile(path, kFlags, 0666);
  }
  return file;
}

}  // namespace

DayFile::DayFile(std::string pathPrefix, uint64_t sizeLimit)
    : m_pathPrefix(std::move(pathPrefix)), m_sizeLimit(sizeLimit) {}

std::string DayFile::Advance(const Moment& now) {
  if (m_last && now.wall < m_last->moment.wall) {
    return {};  // the clock was set back: stay with the newer file
  }

  std::string note;
  if (m_last) {
    const std::time_t wallSeconds = now.wall - m_last->moment.wall;
    const int64_t tickMs = now.tickMs - m_last->moment.tickMs;
    if (wallSeconds > tickMs / 1000 + kClockJumpSeconds) {
      note = NoteBlock(fmt::format("[F][ last log file:{} from {} to {}, time_diff:{}, tick_diff:{}\n",
                                   m_last->path, FormatNoteTime(m_last->moment.wall),
                                   FormatNoteTime(now.wall), wallSeconds, tickMs));
    }
  }
  m_last = {m_pathPrefix + FormatLocalTime(now.wall, "_%Y%m%d.xlog"), now};
  return note;
}

void DayFile::Append(std::string_view blocks, const Moment& now) {
  const std::string jumpNote = Advance(now);
  const platform::UniqueFd file = OpenDayFile(m_last->path);
  if (!file) return;
  // Keeps other processes' blocks out of ours, and out of reach when a failed write is cut back.
  while (flock(file.Get(), LOCK_EX) != 0 && errno == EINTR) continue;

  if (const off_t size = lseek(file.Get(), 0, SEEK_END); std::cmp_greater(size, m_sizeLimit)) {
    if (!std::exchange(m_sizeNoted, true)) {
      AppendWhole(file.Get(), NoteBlock(fmt::format("\nwrite file meet max size: {}\n", size)));
    }
  } else if (const int error = AppendWhole(file.Get(), jumpNote + std::string(blocks)); error != 0) {
    AppendWhole(file.Get(), NoteBlock(fmt::format("\nwrite file error:{}\n", error)));
  } else {
    m_sizeNoted = false;
  }
  flock(file.Get(), LOCK_UN);  // closing would not do it while a child that is being spawned shares the file
}

}  // namespace ostrel
