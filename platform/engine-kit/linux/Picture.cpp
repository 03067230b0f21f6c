/*
 * Checks I420 frames, copies them into pooled buffers and fits them to a requested profile. `Copy`
 * and `Scale` both go through `Render`, which takes a buffer from the pool and lets libyuv fill
 * it, so the result is packed whatever strides the source had. `Scale` reads its own picture
 * through `View`, which borrows the buffer's memory, and returns the same picture when nothing
 * needs changing.
 */
#include "platform/engine-kit/linux/Picture.h"

#include <libyuv/scale.h>

#include <algorithm>

#include "platform/base/include/Geometry.h"

namespace platform::engine_kit {
namespace {

/// Each side rounded down to an even number, but not below one.
Size EvenSides(Size size) {
  // Clearing the lowest bit turns 7 into 6; a side of 1 would become 0 and is held at 1.
  const auto even = [](int32_t side) { return std::max(side & ~1, 1); };
  return {even(size.width), even(size.height)};
}

VireoVideoFrameData CropCentre(VireoVideoFrameData frame, Size size) {
  // Half the surplus is the margin, halved again for chroma. Cutting 1280x720 to 720x720 gives 560
  // / 4 = 140 chroma columns, or 280 in luma. Doubling for luma keeps the planes aligned.
  const ptrdiff_t left = (frame.width - size.width) / 4;  // both in chroma samples
  const ptrdiff_t top = (frame.height - size.height) / 4;
  frame.yBuffer += 2 * (top * frame.yStride + left);
  frame.uBuffer += top * frame.uStride + left;
  frame.vBuffer += top * frame.vStride + left;
  // Only pointers and size change; the strides must stay those of the full picture, as its rows
  // still lie that far apart.
  frame.width = size.width;
  frame.height = size.height;
  return frame;
}

/// Scales `frame` into a buffer of the pool, which for its own size is a plain copy.
std::optional<Picture> Render(const VireoVideoFrameData& frame, Size size, FramePool& pool) {
  const auto buffer = pool.Acquire(Picture::BytesFor(size.width, size.height));
  if (!buffer) return std::nullopt;
  const PackedPlanes to(buffer->Data(), size.width, size.height);
  libyuv::I420Scale(frame.yBuffer, frame.yStride, frame.uBuffer, frame.uStride, frame.vBuffer, frame.vStride,
                    frame.width, frame.height, to.y, to.yStride, to.u, to.uvStride, to.v, to.uvStride,
                    size.width, size.height, libyuv::kFilterBox);
  return Picture{buffer, frame.timestampMs, size.width, size.height, frame.rotation};
}

}  // namespace

// Strides may exceed the row length, but not fall below it; negative ones fail too. The length of
// the planes can't be checked here.
bool IsValid(const VireoVideoFrameData& frame) {
  return frame.type == 0 && IsValidSize(frame.width, frame.height) && IsValidRotation(frame.rotation) &&
         frame.yBuffer && frame.uBuffer && frame.vBuffer && frame.yStride >= frame.width &&
         std::min(frame.uStride, frame.vStride) >= Chroma(frame.width);
}

VireoVideoFrameData PackedFrame(const uint8_t* bytes, int32_t width, int32_t height) {
  const PackedPlanes planes(bytes, width, height);
  return {.width = width,
          .height = height,
          .yStride = planes.yStride,
          .uStride = planes.uvStride,
          .vStride = planes.uvStride,
          .yBuffer = planes.y,
          .uBuffer = planes.u,
          .vBuffer = planes.v};
}

size_t Picture::BytesFor(int32_t width, int32_t height) {
  // An odd side rounds up for chroma: 5x3 takes 15 + 2 * (3 * 2) = 27 bytes.
  const auto area = [](size_t columns, size_t rows) { return columns * rows; };
  return area(width, height) + 2 * area(Chroma(width), Chroma(height));
}

std::optional<Picture> Picture::Copy(const VireoVideoFrameData& frame, FramePool& pool) {
  return Render(frame, {frame.width, frame.height}, pool);
}

std::optional<Picture> Picture::Scale(const VireoVideoSolution& profile, FramePool& pool) const {
  const Size own{width, height};
  const Size wanted{static_cast<int32_t>(profile.width), static_cast<int32_t>(profile.height)};
  if (own == wanted) return *this;

  switch (profile.scaleMode) {
    case VireoScaleMode::kStretch: return Render(View(), wanted, pool);
    case VireoScaleMode::kCrop:
      // The arguments are swapped compared with the default case: here the wanted shape is fitted
      // inside this picture to find the part to keep.
      return Render(CropCentre(View(), EvenSides(ScaledToFit(wanted, own))), wanted, pool);
    default:
      // Never enlarges: a picture within both limits is returned sharing its buffer.
      if (width <= wanted.width && height <= wanted.height) return *this;
      return Render(View(), EvenSides(ScaledToFit(own, wanted)), pool);
  }
}

// The frame points into `buffer` without owning it, so it must not outlive the last holder of that
// buffer.
VireoVideoFrameData Picture::View() const {
  VireoVideoFrameData frame = PackedFrame(buffer->Data(), width, height);
  frame.timestampMs = timestampMs;
  frame.rotation = rotation;
  return frame;
}

}  // namespace platform::engine_kit
