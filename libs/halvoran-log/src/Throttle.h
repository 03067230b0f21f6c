#pragma once

#include <atomic>
#include <cstdint>

#include "platform/base/include/Clock.h"

namespace HALVORAN_LOG {

/// Holds a line that could repeat for every frame to one in five seconds. Each place has its own:
///
///     if (static HALVORAN_LOG::Throttle throttle; throttle.Admit()) kLog.Warning("no frame");
class Throttle {
 public:
  bool Admit(int64_t nowMs = platform::MonotonicMs()) {
    int64_t next = m_nextMs;
    return nowMs >= next && m_nextMs.compare_exchange_strong(next, nowMs + kIntervalMs);
  }

 private:
  static constexpr int64_t kIntervalMs = 5000;

  std::atomic<int64_t> m_nextMs = 0;
};

}  // namespace HALVORAN_LOG
