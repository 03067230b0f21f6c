#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "libs/halvoran-screencapture/src/ScreenCapture.h"
#include "libs/halvoran-screencapture/src/Types.h"

namespace HALVORAN_SCREENCAPTURE {

/// Questions about other applications' windows. Any thread, except where it says otherwise. Asking about a
/// window that is closed logs an error and answers false, nothing or the empty text.
struct WindowUtils {
  /// True leaves a window out.
  using Filter = std::function<bool(const WindowDescription&)>;

  /// Front to back, with those that are off screen.
  static void GetWindowList(std::vector<ScreenCapture::WindowInfo>& windows, const Filter& filter);

  /// Empty also for a title that does not fit 256 bytes with its NUL.
  static std::string_view GetWindowTitleByInfoDict(const WindowDescription& window);

  /// Whether the window has a picture of more than a pixel each way, here or on its own desktop.
  static bool WindowIsShareable(const WindowDescription& window);
  static bool WindowIsShareable(WindowId id);

  static bool WindowIsClosed(WindowId id);
  static bool WindowIsOnScreen(WindowId id);
  static std::optional<Rect> GetWindowRect(WindowId id);
  static std::optional<int> GetWindowLevel(WindowId id);
  static std::wstring GetWindowTitle(WindowId id);
  static std::wstring GetWindowProcessName(WindowId id);
  static std::string GetWindowProcessBundleIdentifier(WindowId id);

  static bool ActivateAppWindow(WindowId id);

  /// The bounds of the display that shows the window, or the most of it; all zero when none does.
  static Rect updateWindowActiveDesktop(WindowId id, const Rect& windowRect);

  /// The last display whose bounds are exactly `rect`.
  static std::optional<DisplayId> WindowIsFullscreenOnAnyDesktop(const Rect& rect);

  static std::string GetWindowThumbnail(WindowId id, int width, int height);

  /// Main thread. An application keeps the first icon that was found under its name.
  static std::string GetWindowAppIcon(WindowId id);
};

}  // namespace HALVORAN_SCREENCAPTURE
