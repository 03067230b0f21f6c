#pragma once

#include <chrono>
#include <cstdint>

namespace platform {

template <typename Clock>
int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch()).count();
}

/// Milliseconds since the Unix epoch.
inline int64_t WallClockMs() { return NowMs<std::chrono::system_clock>(); }

/// Milliseconds of a clock that never jumps and that all processes of the machine share.
inline int64_t MonotonicMs() { return NowMs<std::chrono::steady_clock>(); }

}  // namespace platform
