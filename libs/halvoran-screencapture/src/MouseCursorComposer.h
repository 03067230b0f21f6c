#pragma once

#include "libs/halvoran-screencapture/src/CGImageFrame.h"

namespace HALVORAN_SCREENCAPTURE {

struct MouseCursorComposer {
  /// Draws the mouse pointer where the user sees it into `frame`, which holds a picture of `captureRect`.
  /// True also when the pointer is elsewhere.
  static bool ComposeCursor(CGImageFrame& frame, const Rect& captureRect);
};

}  // namespace HALVORAN_SCREENCAPTURE
