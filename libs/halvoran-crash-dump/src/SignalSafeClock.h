#pragma once

#include <cstdint>
#include <ctime>

namespace HALVORAN_CRASH_DUMP {

/// Tells local time in a signal handler, where the time zone's lock may be held. It notes the zone's offset,
/// and the next change of it within a year, beforehand.
class SignalSafeClock {
 public:
  explicit SignalSafeClock(std::time_t now);

  /// The local date and time as the fourteen digits YYYYMMDDhhmmss.
  int64_t Stamp(std::time_t time) const;

 private:
  long m_offset;
  std::time_t m_changeTime;
  long m_offsetAfterChange;
};

}  // namespace HALVORAN_CRASH_DUMP
