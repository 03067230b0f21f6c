/*
 * Draws the mouse pointer into a captured frame and compares two pointers. The pointer is clipped
 * to the captured area in global coordinates, the clipped part is mapped onto the frame's pixels,
 * and the pixels there are kept before they are drawn over. A missing pointer or a failed drawing
 * answers nothing, while a pointer without a shape or outside the area answers an empty rectangle.
 */
#include "libs/halvoran-screencapture/src/MouseCursorComposer.h"

#include <algorithm>

#include "libs/halvoran-screencapture/src/Log.h"

namespace HALVORAN_SCREENCAPTURE {
namespace {

/// Where `rect` of a picture lies once that is scaled. Rounding outwards keeps even a sliver visible.
Rect Scaled(const Rect& rect, Size from, Size to) {
  // The value is 64 bits wide so that the product cannot overflow an int. From width 1440 to 960,
  // a rectangle at x 100 of width 1 gets left 66 and right edge 68, so it covers 2 pixels.
  const auto down = [](int64_t value, int oldLength, int newLength) {
    return static_cast<int>(value * newLength / oldLength);
  };
  const auto up = [](int64_t value, int oldLength, int newLength) {
    return static_cast<int>((value * newLength + oldLength - 1) / oldLength);
  };
  const int left = down(rect.x, from.width, to.width);
  const int top = down(rect.y, from.height, to.height);
  return {left, top, up(rect.Right(), from.width, to.width) - left,
          up(rect.Bottom(), from.height, to.height) - top};
}

}  // namespace

std::optional<Rect> MouseCursorComposer::ComposeCursor(CGImageFrame& frame, const Rect& captureRect) {
  return ComposeCursor(frame, captureRect, platform::desktop::CurrentCursor());
}

bool MouseCursorComposer::IsSameCursor(const platform::desktop::Cursor& a,
                                       const platform::desktop::Cursor& b) {
  // Equal sizes are needed first, because the byte count of one image bounds the reading of both.
  if (a.origin != b.origin || a.image.GetSize() != b.image.GetSize()) return false;
  if (!a.image) return !b.image;
  const uint8_t* pixels = a.image.Pixels().data;
  return std::equal(pixels, pixels + Image::ByteCount(a.image.GetSize()), b.image.Pixels().data);
}

std::optional<Rect> MouseCursorComposer::ComposeCursor(
    CGImageFrame& frame, const Rect& captureRect, const std::optional<platform::desktop::Cursor>& cursor) {
  if (!cursor) {
    if (static Throttle throttle; throttle.Admit()) kLog.Error("currentSystemCursor return null");
    return std::nullopt;
  }
  if (!cursor->image) {
    // A pointer can stay without a shape for good, and the share must go on all the same.
    if (static Throttle throttle; throttle.Admit()) kLog.Error("cursor image return null");
    return Rect{};
  }

  const Rect visible = captureRect.Intersection(Rect::At(cursor->origin, cursor->image.GetSize()));
  if (visible.IsEmpty()) return Rect{};
  const Rect target = Scaled(visible.RelativeTo(captureRect.GetOrigin()), captureRect.GetSize(),
                             {frame.GetWidth(), frame.GetHeight()});
  // This has to come before the drawing, or the pointer itself would be kept as what lay under it.
  frame.GetBitmapBuffer().KeepUnder(target);
  if (!CGImageFrameCGContext::DrawCGImageToFrame(cursor->image, visible.RelativeTo(cursor->origin), frame,
                                                 target)) {
    return std::nullopt;
  }
  return target;
}

}  // namespace HALVORAN_SCREENCAPTURE
