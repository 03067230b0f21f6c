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

  /// The same, for a line that a peer can cause: when it admits one, `leftOut` tells how many it held back
  /// since the last, for the line to say.
  bool AdmitCounting(uint64_t& leftOut, int64_t nowMs = platform::MonotonicMs()) {
    if (!Admit(nowMs)) {
      m_leftOut.fetch_add(1, std::memory_order_relaxed);
      return false;
    }
    leftOut = m_leftOut.exchange(0, std::memory_order_relaxed);
    return true;
  }

 private:
  static constexpr int64_t kIntervalMs = 5000;

  std::atomic<int64_t> m_nextMs = 0;
  std::atomic<uint64_t> m_leftOut = 0;
};

}  // namespace HALVORAN_LOG
