#include "libs/halvoran-common/src/RingBuffer.h"

#include <new>
#include <utility>

namespace HALVORAN_COMMON {

bool RingBuffer::Init(long elementSizeBytes, long elementCount) {
  if (elementSizeBytes <= 0 || !std::in_range<int32_t>(elementSizeBytes) ||
      !std::in_range<int32_t>(elementCount)) {
    return false;
  }
  // The storage comes first: a ring whose storage could not be had must not report room.
  RingCore ring;
  if (RingCore_InitializeRingBuffer(ring, static_cast<int32_t>(elementSizeBytes),
                                    static_cast<int32_t>(elementCount), nullptr) != 0) {
    return false;
  }
  std::unique_ptr<std::byte[]> storage(new (std::nothrow) std::byte[elementSizeBytes * elementCount]);
  if (!storage) return false;
  m_storage = std::move(storage);
  RingCore_InitializeRingBuffer(m_ring, ring.elementSize, ring.bufferSize, m_storage.get());
  return true;
}

long RingBuffer::Write(const void* src, long count) {
  const std::scoped_lock lock(m_mutex);
  if (count <= 0 || count > RingCore_GetRingBufferWriteAvailable(m_ring)) return 0;
  return RingCore_WriteRingBuffer(m_ring, src, static_cast<int32_t>(count));
}

long RingBuffer::Read(void* dst, long count) {
  const std::scoped_lock lock(m_mutex);
  if (count <= 0 || count > RingCore_GetRingBufferReadAvailable(m_ring)) return 0;
  return RingCore_ReadRingBuffer(m_ring, dst, static_cast<int32_t>(count));
}

long RingBuffer::GetReadAvailable() const {
  const std::scoped_lock lock(m_mutex);
  return RingCore_GetRingBufferReadAvailable(m_ring);
}

long RingBuffer::GetWriteAvailable() const {
  const std::scoped_lock lock(m_mutex);
  return RingCore_GetRingBufferWriteAvailable(m_ring);
}

}  // namespace HALVORAN_COMMON
