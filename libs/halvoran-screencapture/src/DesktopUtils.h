#pragma once

#include <string>
#include <vector>

#include "libs/halvoran-screencapture/src/ScreenCapture.h"
#include "libs/halvoran-screencapture/src/Types.h"

namespace HALVORAN_SCREENCAPTURE {

/// Questions about the displays. Any thread.
struct DesktopUtils {
  /// At most 32 of the active displays, the main one first; with `online`, also those that mirror another.
  static void GetDesktopList(std::vector<ScreenCapture::DesktopInfo>& list, bool online);

  static bool DisplayIsActive(DisplayId id);

  /// Whether the display is online. Of one that is not active, that means that it mirrors another.
  static bool DisplayIsMirror(DisplayId id);

  /// The whole display, letterboxed with transparent bars.
  static std::string GetDesktopThumbnail(DisplayId id, int width, int height);

  /// The height of the bar along the top of the main display; 0 while it is hidden.
  static int GetSystemStatusBarHeight();
};

/// The bounds in a `DesktopInfo` or a `WindowInfo`.
constexpr Rect RectOf(const auto& info) { return {info.x, info.y, info.width, info.height}; }

}  // namespace HALVORAN_SCREENCAPTURE
