#include "libs/halvoran-shm/src/SharedFrame.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cstddef>
#include <cstring>
#include <limits>

#include "libs/halvoran-common/src/Singleton.h"
#include "libs/halvoran-crypto/src/FrameCrypto.h"
#include "libs/halvoran-shm/src/BusGuard.h"

// GCC warns that ThreadSanitizer ignores fences. Ours order two processes, which it cannot see in any case.
#ifndef __clang__
#pragma GCC diagnostic ignored "-Wtsan"
#endif

namespace HALVORAN_SHM::frameHelpers {
namespace {

static_assert(std::endian::native == std::endian::little, "headers are copied as they lie in memory");
static_assert(sizeof(SharedFrameHeader) == 40);

constexpr size_t kHeaderSize = sizeof(SharedFrameHeader);
constexpr size_t kFrameIdOffset = offsetof(SharedFrameHeader, frameId);
constexpr size_t kStateOffset = offsetof(SharedFrameHeader, state);
constexpr size_t kDescriptionOffset = offsetof(SharedFrameHeader, scrambled);

/// A writer that overtook one copy has usually just finished a frame, and then rests for a tick.
constexpr int kReadAttempts = 3;

// A buffer size may be odd, so a header may lie at any address and its words cannot be std::atomic.
// Fences on both sides of a plain access give the same order.

void StoreInOrder(std::span<uint8_t> buffer, size_t offset, uint32_t value) {
  std::atomic_thread_fence(std::memory_order_release);
  std::memcpy(&buffer[offset], &value, sizeof value);
  std::atomic_thread_fence(std::memory_order_release);
}

uint32_t LoadInOrder(std::span<const uint8_t> buffer, size_t offset) {
  uint32_t value = 0;
  std::atomic_thread_fence(std::memory_order_acquire);
  std::memcpy(&value, &buffer[offset], sizeof value);
  std::atomic_thread_fence(std::memory_order_acquire);
  return value;
}

/// What changes whenever the writer touches a buffer.
struct Version {
  uint32_t state;
  uint32_t frameId;

  bool operator==(const Version&) const = default;
};

/// The state is read first: the writer stores it last, so a complete state vouches for the id.
Version LoadVersion(std::span<const uint8_t> buffer) {
  return {.state = LoadInOrder(buffer, kStateOffset), .frameId = LoadInOrder(buffer, kFrameIdOffset)};
}

std::array<uint64_t, 3> PlaneSizes(const FrameFormat& format) {
  const uint64_t rows = format.height;
  return {format.yStride * rows, format.uStride * rows / 2, format.vStride * rows / 2};
}

void CopyPlanes(const I420Frame& frame, uint8_t* destination, bool throughScrambler) {
  const std::array sources{frame.y, frame.u, frame.v};
  const std::array sizes = PlaneSizes(frame.format);
  if (!throughScrambler && sources[1] == sources[0] + sizes[0] && sources[2] == sources[1] + sizes[1]) {
    // Planes that lie one after the other, as in the frames that we make and read, go in one copy: the C
    // library copies some plane sizes several times slower than it copies a whole frame.
    std::copy_n(sources[0], sizes[0] + sizes[1] + sizes[2], destination);
    return;
  }
  for (size_t plane = 0; plane < sources.size(); ++plane) {
    if (throughScrambler) {
      HALVORAN_COMMON::Singleton<HALVORAN_CRYPTO::FrameCrypto>::GetInstance()->CopyPlane(
          sources[plane], static_cast<uint32_t>(sizes[plane]), destination);
    } else {
      std::copy_n(sources[plane], sizes[plane], destination);
    }
    destination += sizes[plane];
  }
}

I420Frame FrameIn(std::span<const uint8_t> buffer, const FrameFormat& format) {
  const std::array sizes = PlaneSizes(format);
  const uint8_t* y = buffer.data() + kHeaderSize;
  return {format, y, y + sizes[0], y + sizes[0] + sizes[1]};
}

/// The buffer with the newest complete frame; the first one if there is no such frame.
std::span<const uint8_t> NewestBuffer(std::span<const uint8_t> region, uint64_t bufferSize) {
  auto newest = region.first(bufferSize);
  std::optional<uint32_t> newestId;
  for (auto rest = region; rest.size() >= bufferSize; rest = rest.subspan(bufferSize)) {
    const auto [state, frameId] = LoadVersion(rest);
    // Ids wrap around, so it is their distance that tells which is newer.
    if (state == kComplete && (!newestId || static_cast<int32_t>(frameId - *newestId) > 0)) {
      newest = rest.first(bufferSize);
      newestId = frameId;
    }
  }
  return newest;
}

ReadResult ReadBuffer(std::span<const uint8_t> buffer, std::span<uint8_t> out) {
  const Version version = LoadVersion(buffer);
  SharedFrameHeader header;
  std::memcpy(&header, buffer.data(), kHeaderSize);
  header.state = version.state;
  header.frameId = version.frameId;

  ReadStatus status = ReadStatus::kIncomplete;
  if (version.state == kComplete) {
    const std::optional size = FrameSize(header.format);
    const bool fits = size && *size <= std::min(buffer.size(), out.size());
    if (fits) CopyPlanes(FrameIn(buffer, header.format), out.data() + kHeaderSize, header.scrambled != 0);

    if (LoadVersion(buffer) != version) {
      header.state = kBeingWritten;
    } else if (fits) {
      status = ReadStatus::kCopied;
    } else {
      // The header in `out` goes on describing the planes that are there.
      return {ReadStatus::kDoesNotFit, header};
    }
  }
  std::memcpy(out.data(), &header, kHeaderSize);
  return {status, header};
}

}  // namespace

std::optional<uint64_t> FrameSize(const FrameFormat& format) {
  // A chroma sample serves two columns, and the last one of an odd width serves one.
  const uint64_t chromaWidth = (uint64_t{format.width} + 1) / 2;
  if (format.width == 0 || format.height == 0 || format.yStride < format.width ||
      std::min(format.uStride, format.vStride) < chromaWidth) {
    return std::nullopt;
  }
  const auto [y, u, v] = PlaneSizes(format);
  if (std::max({y, u, v}) > std::numeric_limits<uint32_t>::max()) return std::nullopt;
  return kHeaderSize + y + u + v;
}

uint64_t RegionSize(uint64_t bufferSize, uint64_t bufferNumber) {
  uint64_t size = 0;
  const bool isSound =
      bufferNumber <= kMaxBufferNumber && !__builtin_mul_overflow(bufferSize, bufferNumber, &size);
  return isSound ? size : std::numeric_limits<uint64_t>::max();
}

bool CopyVideoFrame(std::span<uint8_t> buffer, uint32_t frameId, const I420Frame& frame, bool encrypt) {
  const SharedFrameHeader header{.scrambled = encrypt, .format = frame.format};
  const auto description = std::as_bytes(std::span(&header, 1)).subspan(kDescriptionOffset);

  return TouchGuarded(buffer, [&] {
    StoreInOrder(buffer, kStateOffset, kBeingWritten);
    std::memcpy(&buffer[kDescriptionOffset], description.data(), description.size());
    CopyPlanes(frame, buffer.data() + kHeaderSize, encrypt);
    StoreInOrder(buffer, kFrameIdOffset, frameId);
    StoreInOrder(buffer, kStateOffset, kComplete);
  });
}

ReadResult ReadFrame(std::span<const uint8_t> region, uint64_t bufferSize, std::span<uint8_t> out) {
  if (bufferSize < kHeaderSize || bufferSize > region.size() || out.size() < kHeaderSize) {
    return {ReadStatus::kDoesNotFit, {}};
  }
  ReadResult result{ReadStatus::kIncomplete, {}};
  const bool whole = TouchGuarded(region, [&] {
    for (int attempt = 1; attempt <= kReadAttempts && result.status == ReadStatus::kIncomplete; ++attempt) {
      result = ReadBuffer(NewestBuffer(region, bufferSize), out);
    }
  });
  if (whole) return result;
  // The copy stopped anywhere, perhaps in the planes.
  constexpr uint32_t kSpoilt = kBeingWritten;
  std::memcpy(&out[kStateOffset], &kSpoilt, sizeof kSpoilt);
  return {ReadStatus::kCutShort, {}};
}

}  // namespace HALVORAN_SHM::frameHelpers
