#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace HALVORAN_COMMON {

/// A lock-free ring of fixed-size elements for one writer thread and one reader thread.
/// The indices run over twice the size, so that a full ring and an empty one differ.
struct RingCore {
  int32_t bufferSize = 0;  ///< In elements; a power of two.
  std::atomic<int32_t> writeIndex = 0;
  std::atomic<int32_t> readIndex = 0;
  int32_t bigMask = 0;
  int32_t smallMask = 0;
  int32_t elementSize = 0;
  std::byte* storage = nullptr;  ///< Not owned.
};

/// A run of elements in the storage. `second` is its rest when the run wraps around the end.
struct RingRegions {
  struct Region {
    std::byte* data = nullptr;
    int32_t count = 0;
  };
  Region first;
  Region second;

  int32_t Count() const { return first.count + second.count; }
};

/// 0, or -1 when `elementCount` is not a power of two that the indices can hold.
int RingCore_InitializeRingBuffer(RingCore& ring, int32_t elementSize, int32_t elementCount,
                                  std::byte* storage);

/// Empties the ring. Neither side may be running.
void RingCore_FlushRingBuffer(RingCore& ring);

int32_t RingCore_GetRingBufferReadAvailable(const RingCore& ring);
int32_t RingCore_GetRingBufferWriteAvailable(const RingCore& ring);

/// For working in place: take the regions of up to `count` elements, use them, then advance the index.
RingRegions RingCore_GetRingBufferWriteRegions(const RingCore& ring, int32_t count);
RingRegions RingCore_GetRingBufferReadRegions(const RingCore& ring, int32_t count);
int32_t RingCore_AdvanceRingBufferWriteIndex(RingCore& ring, int32_t count);
int32_t RingCore_AdvanceRingBufferReadIndex(RingCore& ring, int32_t count);

/// Both copy up to `count` elements and answer how many they did.
int32_t RingCore_WriteRingBuffer(RingCore& ring, const void* data, int32_t count);
int32_t RingCore_ReadRingBuffer(RingCore& ring, void* data, int32_t count);

}  // namespace HALVORAN_COMMON
