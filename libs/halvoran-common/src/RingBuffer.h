#pragma once

#include <mutex>
#include <vector>

#include "libs/halvoran-common/src/RingCore.h"

namespace HALVORAN_COMMON {

/// Carries fixed-size elements between threads. Every read and write is all or nothing, so a block of audio
/// is never split. Until `Init` has succeeded everything answers 0.
class RingBuffer {
 public:
  /// False unless both are positive and the count is a power of two. Call it once, before any reader or
  /// writer.
  bool Init(long elementSizeBytes, long elementCount);

  long GetElementSizeBytes() const { return m_ring.elementSize; }
  long GetElementCount() const { return m_ring.bufferSize; }

  /// Both move `count` elements and answer `count`, or move none and answer 0.
  long Write(const void* src, long count);
  long Read(void* dst, long count);

  long GetReadAvailable() const;
  long GetWriteAvailable() const;

 private:
  mutable std::mutex m_mutex;  ///< Makes the test for room and the copy one step.
  RingCore m_ring;
  std::vector<std::byte> m_storage;
};

}  // namespace HALVORAN_COMMON
