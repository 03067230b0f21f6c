#pragma once

#include <optional>

#include "libs/halvoran-screencapture/src/CGImageFrame.h"
#include "platform/desktop/include/Images.h"

namespace HALVORAN_SCREENCAPTURE {

struct MouseCursorComposer {
  /// Draws the mouse pointer where the user sees it into `frame`, which holds a picture of `captureRect`.
  /// Answers the part of the frame that it drew over, which is empty when the pointer is elsewhere; nothing
  /// when it failed. The frame's buffer keeps what lay under it.
  static std::optional<Rect> ComposeCursor(CGImageFrame& frame, const Rect& captureRect);

  /// The same with the pointer as it was read, or nothing when it could not be.
  static std::optional<Rect> ComposeCursor(CGImageFrame& frame, const Rect& captureRect,
                                           const std::optional<platform::desktop::Cursor>& cursor);

  /// Whether the two would be drawn alike: in the same place, with the same pixels.
  static bool IsSameCursor(const platform::desktop::Cursor& a, const platform::desktop::Cursor& b);
};

}  // namespace HALVORAN_SCREENCAPTURE
