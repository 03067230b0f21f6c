#pragma once

#include <optional>

#include "libs/halvoran-screencapture/src/CGImageFrame.h"

namespace HALVORAN_SCREENCAPTURE {

struct MouseCursorComposer {
  /// Draws the mouse pointer where the user sees it into `frame`, which holds a picture of `captureRect`.
  /// Answers the part of the frame that it drew over, which is empty when the pointer is elsewhere; nothing
  /// when it failed. The frame's buffer keeps what lay under it.
  static std::optional<Rect> ComposeCursor(CGImageFrame& frame, const Rect& captureRect);
};

}  // namespace HALVORAN_SCREENCAPTURE
