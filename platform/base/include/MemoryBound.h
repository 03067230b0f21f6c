#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>

namespace platform {

/// A bound on memory that many take and give back, such as what a process maps of frames, which every peer of
/// a meeting can make it map. Any thread.
class MemoryBound {
 public:
  explicit MemoryBound(uint64_t limit) : m_limit(limit) {}

  /// Takes as many as fit of `count` pieces of `size` bytes each, and answers how many; none of no size.
  uint64_t Reserve(uint64_t size, uint64_t count) {
    if (size == 0) return 0;
    uint64_t reserved = m_reserved;
    uint64_t taken = 0;
    do {
      taken = std::min(count, (m_limit - std::min(reserved, m_limit)) / size);
    } while (taken > 0 && !m_reserved.compare_exchange_weak(reserved, reserved + taken * size));
    return taken;
  }
  /// Gives back bytes that `Reserve` took.
  void Release(uint64_t bytes) { m_reserved -= bytes; }

  uint64_t Limit() const { return m_limit; }
  uint64_t Reserved() const { return m_reserved; }

 private:
  const uint64_t m_limit;
  std::atomic<uint64_t> m_reserved = 0;
};

}  // namespace platform
