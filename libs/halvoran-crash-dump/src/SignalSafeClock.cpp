#include "libs/halvoran-crash-dump/src/SignalSafeClock.h"

#include <chrono>

namespace HALVORAN_CRASH_DUMP {
namespace {

long OffsetAt(std::time_t time) {
  std::tm local{};
  return localtime_r(&time, &local) != nullptr ? local.tm_gmtoff : 0;
}

/// The first second with another offset than `now` has, or about a year from now if there is none.
std::time_t NextChange(std::time_t now) {
  constexpr std::time_t kWeek = 604800;
  constexpr std::time_t kHorizon = 53 * kWeek;
  const long offset = OffsetAt(now);
  std::time_t last = now;
  for (std::time_t step = kWeek; step > 0; step /= 2) {
    while (last < now + kHorizon && OffsetAt(last + step) == offset) last += step;
  }
  return last + 1;
}

}  // namespace

SignalSafeClock::SignalSafeClock(std::time_t now)
    : m_offset(OffsetAt(now)), m_changeTime(NextChange(now)), m_offsetAfterChange(OffsetAt(m_changeTime)) {}

int64_t SignalSafeClock::Stamp(std::time_t time) const {
  using namespace std::chrono;
  const sys_seconds local{seconds(time + (time < m_changeTime ? m_offset : m_offsetAfterChange))};
  const sys_days midnight = floor<days>(local);
  const year_month_day date(midnight);
  const hh_mm_ss clock(local - midnight);

  int64_t stamp = static_cast<int>(date.year());
  for (const int64_t part :
       {int64_t{static_cast<unsigned>(date.month())}, int64_t{static_cast<unsigned>(date.day())},
        clock.hours().count(), clock.minutes().count(), clock.seconds().count()}) {
    stamp = stamp * 100 + part;
  }
  return stamp;
}

}  // namespace HALVORAN_CRASH_DUMP
