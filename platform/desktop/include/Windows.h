// The windows of all applications. Any thread may ask.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/desktop/include/Types.h"

namespace platform::desktop {

/// A window's layer says what kind of window it is; higher layers are meant to lie on top.
inline constexpr int kDesktopLayer = -1000;
inline constexpr int kBelowNormalLayer = -1;
inline constexpr int kNormalLayer = 0;
inline constexpr int kFloatingLayer = 3;
inline constexpr int kDockLayer = 20;
inline constexpr int kPopUpLayer = 101;

enum class WindowPresence {
  kOnScreen,        ///< Shown, though other windows may cover it.
  kOnOtherDesktop,  ///< Shown as soon as the user goes to its desktop.
  kHidden,          ///< Minimised, or put away by its application.
};

struct WindowDescription {
  WindowId id = 0;
  /// The decoration around the window, or the window itself when it has none.
  WindowId frame = 0;
  /// With the title bar and the edges.
  Rect bounds;
  WindowPresence presence = WindowPresence::kHidden;
  /// The window manager looks after it: it is neither a pop-up nor put away by its application.
  bool isManaged = false;
  bool isMinimized = false;
  bool isFullScreen = false;
  int layer = kNormalLayer;
  float alpha = 1;
  /// The window that it serves, as a dialog serves its main window; 0 for none.
  WindowId owner = 0;
  /// UTF-8 as far as its application keeps to that.
  std::optional<std::string> title;

  /// The owning application; -1 and empty where unknown.
  int32_t pid = -1;
  std::string applicationName;
  std::string bundleId;

  bool IsOnScreen() const { return presence == WindowPresence::kOnScreen; }
};

/// Nothing when the window is closed or the window server cannot be reached.
std::optional<WindowDescription> DescribeWindow(WindowId id);

/// The windows that a user knows of, wherever they are, without those that make up the desktop
/// itself; front to back. Nothing when the window server cannot be reached.
std::optional<std::vector<WindowDescription>> ListWindows();

/// Everything that is drawn now, panels, menus and the desktop included; front to back.
/// Nothing when the window server cannot be reached.
std::optional<std::vector<WindowDescription>> ListOnScreenWindows();

enum class WindowSurveyProgress { kGoingOn, kDone, kFailed };

class WindowSurvey;

/// `ListOnScreenWindows` a part at a time, for a caller with a deadline, such as a share's tick, that must
/// not wait for thousands of windows at once. The list holds the windows that were on screen at the first
/// part and have not gone before their own part. One thread at a time.
class OnScreenSurvey {
 public:
  OnScreenSurvey();
  ~OnScreenSurvey();
  OnScreenSurvey(const OnScreenSurvey&) = delete;
  OnScreenSurvey& operator=(const OnScreenSurvey&) = delete;

  /// Goes on until the `deadline` or the end, with one part in any case. Failed when the window server cannot
  /// be reached.
  WindowSurveyProgress Continue(std::chrono::steady_clock::time_point deadline);

  /// Front to back, once done.
  std::vector<WindowDescription> TakeWindows();

 private:
  std::unique_ptr<WindowSurvey> m_survey;
};

/// Asks for the window to come to the front and take the focus, on its own desktop. False when it is closed.
bool ActivateWindow(WindowId id);

}  // namespace platform::desktop
