#include "libs/log-store/src/client-log/DayFile.h"

#include <fcntl.h>
#include <fmt/core.h>
#include <poll.h>
#include <sys/file.h>

#include <filesystem>

#include "libs/log-store/src/OwnFolder.h"
#include "libs/log-store/src/client-log/Block.h"
#include "libs/log-store/src/client-log/LocalTime.h"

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

/// How long a writer waits for the lock of the day's file before it gives up that write.
constexpr int kLockPatienceMs = 200;

/// Takes the lock of `file`, waiting no longer than `kLockPatienceMs`.
bool LockSoon(int file) {
  for (int waited = 0;; ++waited) {
    if (flock(file, LOCK_EX | LOCK_NB) == 0) return true;
    if ((errno != EWOULDBLOCK && errno != EINTR) || waited == kLockPatienceMs) return false;
    poll(nullptr, 0, 1);
  }
}

}  // namespace

DayFile::DayFile(std::string pathPrefix, uint64_t sizeLimit)
    : m_pathPrefix(std::move(pathPrefix)),
      m_folder(std::filesystem::path(m_pathPrefix).parent_path().string()),
      m_sizeLimit(sizeLimit) {}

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

std::optional<DayFile::Locked> DayFile::Lock(const Moment& now) {
  std::string jumpNote = Advance(now);
  // Never through a link, and only into a file of ours: the name may have been taken by somebody else.
  const std::string name = m_last->path.substr(m_last->path.rfind('/') + 1);
  platform::UniqueFd file = m_folder.OpenFile(name, O_WRONLY | O_CREAT | O_APPEND);
  if (const platform::FolderTrust trust = m_folder.Trust(); trust != std::exchange(m_refusal, trust)) {
    if (trust != platform::FolderTrust::kOwn) {
      SayUnusableFolder("log folder", m_folder.Path(), platform::Describe(trust));
    }
  }
  // Keeps other processes' blocks out of ours, and out of reach when a failed write is cut back.
  if (!file || !LockSoon(file.Get())) return std::nullopt;
  return Locked(*this, std::move(file), std::move(jumpNote));
}

void DayFile::Append(std::string_view blocks, const Moment& now) {
  if (std::optional<Locked> file = Lock(now)) file->Append(blocks);
}

DayFile::Locked::Locked(DayFile& day, platform::UniqueFd file, std::string jumpNote)
    : m_day(&day), m_file(std::move(file)), m_jumpNote(std::move(jumpNote)) {}

DayFile::Locked::~Locked() {
  // Closing would not unlock it while a child that is being spawned shares the file.
  if (m_file) flock(m_file.Get(), LOCK_UN);
}

void DayFile::Locked::Append(std::string_view blocks) {
  const int file = m_file.Get();
  if (const off_t size = lseek(file, 0, SEEK_END); std::cmp_greater(size, m_day->m_sizeLimit)) {
    if (!std::exchange(m_day->m_sizeNoted, true)) {
      AppendWhole(file, NoteBlock(fmt::format("\nwrite file meet max size: {}\n", size)));
    }
  } else if (const int error = AppendWhole(file, std::exchange(m_jumpNote, {}) + std::string(blocks));
             error != 0) {
    AppendWhole(file, NoteBlock(fmt::format("\nwrite file error:{}\n", error)));
  } else {
    m_day->m_sizeNoted = false;
  }
}

}  // namespace ostrel
