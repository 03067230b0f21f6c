#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/include/OwnFolder.h"
#include "platform/base/include/UniqueFd.h"

namespace HALVORAN_LOG {

/// One text log of the file logger, as a series of daily files "<name>_YYYY-MM-DD.log", shared by every
/// logger of the deliverable that writes to it.
///
/// Lines are gathered in memory and leave it whole, in one `write` on a descriptor opened for appending, so
/// that neither another deliverable nor another process writing to the same file can cut one. Only whole
/// lines are ever held, and nothing is written through a link or into a file that is not our own. A day's
/// file takes whole lines up to its limit, then one line that says so, and nothing more that day.
class DayFile {
 public:
  using Clock = std::chrono::system_clock;

  /// Opens today's file of `file`, which is "<folder>/<name>.log"; nothing when it cannot be opened, with the
  /// reason on standard output.
  static std::shared_ptr<DayFile> Open(const std::string& folder, const std::string& file);

  /// Adds whole lines that were made at `time`; they are written when the memory fills up or at `Flush`. A
  /// line made after local midnight goes to the next day's file. Any thread.
  void Append(std::string_view lines, Clock::time_point time);

  /// Writes what is held. A file or folder that was removed meanwhile is made again first, or within a moment
  /// of its removal; the folder only through the checks that it passed at the start. Any thread.
  void Flush();

  /// `Flush` for a signal handler: it neither allocates nor waits for long, and gives up when a writer
  /// holds the file for longer than a moment, since that may be the interrupted thread itself.
  void FlushFromSignal();

  DayFile(std::string folder, std::string file, Clock::time_point now, uint64_t dayLimit);

 private:
  bool OpenDay(Clock::time_point time);  ///< guarded by m_mutex
  void WriteOut(bool mayReopen);         ///< guarded by m_mutex

  const std::string m_file;
  const uint64_t m_dayLimit;
  std::mutex m_mutex;
  platform::OwnFolder m_folder;     ///< guarded by m_mutex
  platform::FolderTrust m_refusal;  ///< guarded by m_mutex: why the folder was refused, when it was said
  std::string m_lines;              ///< guarded by m_mutex
  std::string m_path;               ///< guarded by m_mutex: the day's file
  platform::UniqueFd m_descriptor;  ///< guarded by m_mutex
  uint64_t m_written = 0;           ///< guarded by m_mutex: the size of the day's file, as far as we know
  Clock::time_point m_nextDay;      ///< guarded by m_mutex
  Clock::time_point m_lastTime;     ///< guarded by m_mutex: when the newest line was made
  Clock::time_point m_nextCheck;    ///< guarded by m_mutex: when to ask again whether the file was removed
};

}  // namespace HALVORAN_LOG
