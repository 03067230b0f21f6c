#include "libs/halvoran-log/src/DayFile.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <optional>
#include <utility>

#include "libs/halvoran-log/src/LogFolder.h"

namespace HALVORAN_LOG {
namespace {

/// Beyond this, held lines are written before more are added. A line longer than that is written alone.
constexpr size_t kHeldBytes = 64 * 1024;

/// What a day's file takes at most, as the client log's: a peer that makes us log as fast as it can fills
/// no disk.
constexpr uint64_t kDayLimit = 0x5000000;

std::tm LocalTime(DayFile::Clock::time_point time) {
  const std::time_t seconds = DayFile::Clock::to_time_t(time);
  std::tm local{};
  localtime_r(&seconds, &local);
  return local;
}

/// The next local midnight. Found with localtime_r alone: mktime reads the time zone afresh at each call,
/// freeing and copying its name under a lock of the C library that ThreadSanitizer cannot see, while other
/// deliverables' day files do the same on their threads.
DayFile::Clock::time_point NextMidnight(DayFile::Clock::time_point time) {
  const std::tm local = LocalTime(time);
  const long sinceMidnight = local.tm_hour * 3600L + local.tm_min * 60L + local.tm_sec;
  std::time_t midnight = DayFile::Clock::to_time_t(time) - sinceMidnight + 24 * 3600;
  // Across a change of the clock the day is an hour longer or shorter.
  std::tm next{};
  localtime_r(&midnight, &next);
  midnight += local.tm_gmtoff - next.tm_gmtoff;
  return DayFile::Clock::from_time_t(midnight);
}

/// "<folder>/<name>.log" becomes "<folder>/<name>_YYYY-MM-DD.log".
std::string DayPath(std::string_view file, DayFile::Clock::time_point time) {
  const std::tm local = LocalTime(time);
  constexpr std::string_view kExtension = ".log";
  char date[40];
  std::snprintf(date, sizeof date, "_%04d-%02d-%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
  file.remove_suffix(kExtension.size());
  return std::string(file).append(date).append(kExtension);
}

/// How often a writer asks whether the file is still there. Asking costs a system call, as much as the write
/// itself, so it is not asked for every line: lines of the first moment after a removal may be lost.
constexpr auto kRemovalCheckPeriod = std::chrono::milliseconds(100);

/// Ends a day's file that has reached `limit`.
void WriteLimitNote(int file, const std::string& path, uint64_t limit) {
  char note[PATH_MAX + 160];
  const int length = std::snprintf(note, sizeof note,
                                   "log file %s has reached its limit of %llu bytes for the day: later lines "
                                   "of the day are left out\n",
                                   path.c_str(), static_cast<unsigned long long>(limit));
  if (length > 0) platform::WriteAll(file, {note, std::min(sizeof note - 1, static_cast<size_t>(length))});
}

/// The size of the file, or nothing when it has lost its last name, so that what is written to it is lost.
std::optional<uint64_t> SizeUnlessRemoved(int descriptor) {
  struct stat status {};
  if (fstat(descriptor, &status) == 0 && status.st_nlink == 0) return std::nullopt;
  return static_cast<uint64_t>(status.st_size);
}

}  // namespace

DayFile::DayFile(std::string folder, std::string file, Clock::time_point now, uint64_t dayLimit)
    : m_file(std::move(file)),
      m_dayLimit(dayLimit),
      m_folder(std::move(folder)),
      m_refusal(platform::FolderTrust::kOwn),
      m_nextDay(now) {}

std::shared_ptr<DayFile> DayFile::Open(const std::string& folder, const std::string& file) {
  const auto now = Clock::now();
  auto day = std::make_shared<DayFile>(folder, file, now, kDayLimit);
  const std::scoped_lock lock(day->m_mutex);
  if (!day->OpenDay(now)) {
    std::printf("log file %s cannot be opened: %s\n", day->m_path.c_str(), std::strerror(errno));
    std::fflush(stdout);
    return nullptr;
  }
  return day;
}

bool DayFile::OpenDay(Clock::time_point time) {
  m_path = DayPath(m_file, time);
  m_nextDay = NextMidnight(time);
  constexpr int kAppend = O_WRONLY | O_APPEND | O_CREAT;
  // Opened apart from the descriptor before it, whose close could change errno. A folder removed while we
  // ran is made again with the same checks; one that another user made meanwhile is said once.
  platform::UniqueFd day = m_folder.OpenFile(m_path.substr(m_path.rfind('/') + 1), kAppend);
  const int error = errno;
  if (const platform::FolderTrust trust = m_folder.Trust(); trust != std::exchange(m_refusal, trust)) {
    if (trust != platform::FolderTrust::kOwn) SayUnusableFolder(m_folder.Path(), trust);
  }
  m_descriptor = std::move(day);
  struct stat status {};
  m_written =
      m_descriptor && fstat(m_descriptor.Get(), &status) == 0 ? static_cast<uint64_t>(status.st_size) : 0;
  errno = error;
  return static_cast<bool>(m_descriptor);
}

void DayFile::Append(std::string_view lines, Clock::time_point time) {
  const std::scoped_lock lock(m_mutex);
  if (time >= m_nextDay) {
    WriteOut(/*mayReopen=*/true);
    OpenDay(time);
  }
  if (!m_lines.empty() && m_lines.size() + lines.size() > kHeldBytes) WriteOut(/*mayReopen=*/true);
  m_lines.append(lines);
  m_lastTime = time;
}

void DayFile::Flush() {
  const std::scoped_lock lock(m_mutex);
  WriteOut(/*mayReopen=*/true);
}

void DayFile::FlushFromSignal() {
  constexpr int kPatienceMs = 200;
  for (int waited = 0; waited < kPatienceMs; ++waited) {
    if (const std::unique_lock lock(m_mutex, std::try_to_lock); lock) {
      WriteOut(/*mayReopen=*/false);
      return;
    }
    poll(nullptr, 0, 1);
  }
}

void DayFile::WriteOut(bool mayReopen) {
  if (m_lines.empty()) return;
  if (mayReopen && m_lastTime >= m_nextCheck) {
    m_nextCheck = m_lastTime + kRemovalCheckPeriod;
    // Asked by the file, which other deliverables and processes write too, so that their lines count
    // towards its limit.
    const std::optional<uint64_t> size = m_descriptor ? SizeUnlessRemoved(m_descriptor.Get()) : std::nullopt;
    if (size) {
      m_written = std::max(m_written, *size);
    } else {
      OpenDay(m_lastTime);
    }
  }
  if (m_descriptor && m_written < m_dayLimit) {
    // A write of whole lines to a file opened for appending lands in one piece: the lines are lost only if
    // the file cannot be written at all, or once it has reached its limit for the day.
    std::string_view lines = m_lines;
    const bool reachesLimit = m_written + lines.size() >= m_dayLimit;
    if (reachesLimit) lines = lines.substr(0, lines.rfind('\n', m_dayLimit - m_written - 1) + 1);
    platform::WriteAll(m_descriptor.Get(), lines);
    m_written += lines.size();
    if (reachesLimit) {
      m_written = m_dayLimit;
      // Said in the file itself, once a day; not from a signal handler, which may not format.
      if (mayReopen) WriteLimitNote(m_descriptor.Get(), m_path, m_dayLimit);
    }
  }
  m_lines.clear();
}

}  // namespace HALVORAN_LOG
