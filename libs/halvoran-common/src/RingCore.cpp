#include "libs/halvoran-common/src/RingCore.h"

#include <algorithm>
#include <bit>

namespace HALVORAN_COMMON {
namespace {

constexpr int32_t kMaxElementCount = 1 << 29;

size_t Bytes(const RingCore& ring, int32_t count) { return static_cast<size_t>(count) * ring.elementSize; }

RingRegions RegionsAt(const RingCore& ring, int32_t index, int32_t count) {
  const int32_t position = index & ring.smallMask;
  const int32_t untilEnd = std::min(count, ring.bufferSize - position);
  RingRegions regions{.first = {ring.storage + Bytes(ring, position), untilEnd}};
  if (untilEnd < count) regions.second = {ring.storage, count - untilEnd};
  return regions;
}

}  // namespace

int RingCore_InitializeRingBuffer(RingCore& ring, int32_t elementSize, int32_t elementCount,
                                  std::byte* storage) {
  if (elementCount <= 0 || elementCount > kMaxElementCount) return -1;
  if (!std::has_single_bit(static_cast<uint32_t>(elementCount))) return -1;
  ring.bufferSize = elementCount;
  ring.bigMask = 2 * elementCount - 1;
  ring.smallMask = elementCount - 1;
  ring.elementSize = elementSize;
  ring.storage = storage;
  RingCore_FlushRingBuffer(ring);
  return 0;
}

void RingCore_FlushRingBuffer(RingCore& ring) {
  ring.writeIndex = 0;
  ring.readIndex = 0;
}

int32_t RingCore_GetRingBufferReadAvailable(const RingCore& ring) {
  return (ring.writeIndex - ring.readIndex) & ring.bigMask;
}

int32_t RingCore_GetRingBufferWriteAvailable(const RingCore& ring) {
  return ring.bufferSize - RingCore_GetRingBufferReadAvailable(ring);
}

RingRegions RingCore_GetRingBufferWriteRegions(const RingCore& ring, int32_t count) {
  return RegionsAt(ring, ring.writeIndex, std::clamp(count, 0, RingCore_GetRingBufferWriteAvailable(ring)));
}

RingRegions RingCore_GetRingBufferReadRegions(const RingCore& ring, int32_t count) {
  return RegionsAt(ring, ring.readIndex, std::clamp(count, 0, RingCore_GetRingBufferReadAvailable(ring)));
}

int32_t RingCore_AdvanceRingBufferWriteIndex(RingCore& ring, int32_t count) {
  return ring.writeIndex = (ring.writeIndex + count) & ring.bigMask;
}

int32_t RingCore_AdvanceRingBufferReadIndex(RingCore& ring, int32_t count) {
  return ring.readIndex = (ring.readIndex + count) & ring.bigMask;
}

int32_t RingCore_WriteRingBuffer(RingCore& ring, const void* data, int32_t count) {
  const RingRegions regions = RingCore_GetRingBufferWriteRegions(ring, count);
  const auto* source = static_cast<const std::byte*>(data);
  for (const auto& region : {regions.first, regions.second}) {
    std::copy_n(source, Bytes(ring, region.count), region.data);
    source += Bytes(ring, region.count);
  }
  RingCore_AdvanceRingBufferWriteIndex(ring, regions.Count());
  return regions.Count();
}

int32_t RingCore_ReadRingBuffer(RingCore& ring, void* data, int32_t count) {
  const RingRegions regions = RingCore_GetRingBufferReadRegions(ring, count);
  auto* target = static_cast<std::byte*>(data);
  for (const auto& region : {regions.first, regions.second}) {
    target = std::copy_n(region.data, Bytes(ring, region.count), target);
  }
  RingCore_AdvanceRingBufferReadIndex(ring, regions.Count());
  return regions.Count();
}

}  // namespace HALVORAN_COMMON
