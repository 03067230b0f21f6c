#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/include/Clock.h"

namespace ostrel {

/// A moment on both clocks, from which a jump of the wall clock can be told.
struct Moment {
  std::time_t wall = std::time(nullptr);
  int64_t tickMs = platform::MonotonicMs();
};

/// The series of daily client log files of one folder and prefix. One thread at a time; other processes may
/// write to the same series.
class DayFile {
 public:
  /// A file that has grown beyond `sizeLimit` gets one note and nothing more.
  DayFile(std::string pathPrefix, uint64_t sizeLimit);

  /// Appends whole blocks, in one piece, to the file of the day, making its folder again if it was removed.
  /// What cannot be written, or only through a link or into a file of somebody else, is lost.
  void Append(std::string_view blocks, const Moment& now = {});

 private:
  struct Opening {
    std::string path;
    Moment moment;
  };

  /// Chooses the file for `now`, and answers a note if the wall clock has jumped since the last choice.
  std::string Advance(const Moment& now);

  std::string m_pathPrefix;
  uint64_t m_sizeLimit;
  std::optional<Opening> m_last;
  bool m_sizeNoted = false;
};

}  // namespace ostrel
