#pragma once

#include <cstddef>
#include <memory>
#include <mutex>

#include "libs/halvoran-common/src/RingCore.h"

namespace HALVORAN_COMMON {

/// Carries fixed-size elements between threads. Every read and write is all or nothing, so a block of audio
/// is never split. Until `Init` has succeeded everything answers 0.
class RingBuffer {
 public:
  /// False unless both are positive, the count is a power of two and the storage can be had. Call it once,
  /// before any reader or writer.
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
  std::unique_ptr<std::byte[]> m_storage;
};

}  // namespace HALVORAN_COMMON
