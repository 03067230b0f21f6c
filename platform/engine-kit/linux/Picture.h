#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

#include "platform/engine-kit/include/VireoTypes.h"
#include "platform/engine-kit/linux/FrameBuffer.h"

namespace platform::engine_kit {

inline constexpr int32_t kMaxPictureSide = 16384;

constexpr bool IsValidSize(int64_t width, int64_t height) {
  return width > 0 && height > 0 && width <= kMaxPictureSide && height <= kMaxPictureSide;
}

constexpr bool IsValidRotation(int32_t degrees) { return degrees >= 0 && degrees < 360 && degrees % 90 == 0; }

/// The length of a chroma plane's side.
constexpr int32_t Chroma(int32_t side) { return (side + 1) / 2; }

/// Whether `frame` describes planes that can be read.
bool IsValid(const VireoVideoFrameData& frame);

/// The planes of an I420 frame that lie back to back in `bytes`, with no padding.
template <typename Byte>
struct PackedPlanes {
  PackedPlanes(Byte* bytes, int32_t width, int32_t height)
      : yStride(width),
        uvStride(Chroma(width)),
        y(bytes),
        u(y + ptrdiff_t{yStride} * height),
        v(u + ptrdiff_t{uvStride} * Chroma(height)) {}

  int32_t yStride;
  int32_t uvStride;
  Byte* y;
  Byte* u;
  Byte* v;
};

VireoVideoFrameData PackedFrame(const uint8_t* bytes, int32_t width, int32_t height);

/// A packed I420 frame that the kit holds.
struct Picture {
  static size_t BytesFor(int32_t width, int32_t height);

  /// Nothing when the pool has no room.
  static std::optional<Picture> Copy(const VireoVideoFrameData& frame, FramePool& pool);

  /// This picture as `profile` wants it, in the same buffer if it already is.
  std::optional<Picture> Scale(const VireoVideoSolution& profile, FramePool& pool) const;

  VireoVideoFrameData View() const;
  VireoSize Dimensions() const { return {static_cast<double>(width), static_cast<double>(height)}; }

  std::shared_ptr<const FrameBuffer> buffer;
  uint64_t timestampMs = 0;
  int32_t width = 0;
  int32_t height = 0;
  int32_t rotation = 0;
};

}  // namespace platform::engine_kit
