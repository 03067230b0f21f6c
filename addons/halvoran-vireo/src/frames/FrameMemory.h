#pragma once

#include <atomic>
#include <cstdint>

namespace HALVORAN_VIREO::slots {

/// The shared memory that the frame regions of one process reserve together. Every user of the machine draws
/// on it, and every participant of a meeting brings regions of their own, so the whole has a bound as each
/// region has. Any thread.
class FrameMemory {
 public:
  /// The process's own, bounded by a quarter of the shared memory's size: more than a meeting ever needs.
  static FrameMemory& ForProcess();

  explicit FrameMemory(uint64_t limit) : m_limit(limit) {}

  /// Reserves as many as fit of `bufferNumber` buffers of `bufferSize` bytes each, and answers how many.
  uint64_t Reserve(uint64_t bufferSize, uint64_t bufferNumber);
  /// What `Reserve` took, once its region has gone.
  void Release(uint64_t bytes) { m_reserved -= bytes; }

  uint64_t Limit() const { return m_limit; }
  uint64_t Reserved() const { return m_reserved; }

 private:
  const uint64_t m_limit;
  std::atomic<uint64_t> m_reserved = 0;
};

}  // namespace HALVORAN_VIREO::slots
