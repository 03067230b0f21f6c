// Following and steering other applications.
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "platform/desktop/include/Windows.h"

namespace platform::desktop {

/// Whether this process may watch and steer other applications. X11 lets every client do so, hence it has no
/// prompt, and the answer is whether the server admits us. Any thread.
bool IsProcessTrusted();

/// The window that has the keyboard focus; 0 when none has. On X11 the window manager keeps track of that,
/// so without one nobody can tell and the answer is nothing. Any thread.
std::optional<WindowId> FocusedWindow();

/// Makes the application the active one, with its frontmost window. False when it has no window. Any thread.
bool ActivateApplication(int32_t pid);

/// What a watcher reports, and about which window.
enum class WindowNotification {
  // The watched window.
  kMoved,
  kResized,
  kDestroyed,  ///< Closed, or put away while its application keeps others; described as it last was.
  kMiniaturized,
  kDeminiaturized,
  kWindowCreated,  ///< A window that serves it is new; reported before `kCreated` of the same window.

  // Any window of its application.
  kCreated,                 ///< New, or back after it was put away.
  kFocusedWindowChanged,    ///< It took the focus from another window of the application.
  kApplicationActivated,    ///< It took the focus from outside the application.
  kApplicationDeactivated,  ///< It lost the focus to outside the application.
  kApplicationHidden,       ///< The application put all its windows away; described as the watched one was.
};

/// Reports what happens to one window and to its application. Each `PumpEvents` reports the difference from
/// the one before. Main thread only; the callback may destroy the watcher.
class WindowWatcher {
 public:
  using Callback = std::function<void(WindowNotification, const WindowDescription&)>;

  /// Null when the window server admits no further client.
  static std::unique_ptr<WindowWatcher> Create(const WindowDescription& window, Callback callback);

  virtual ~WindowWatcher() = default;
};

}  // namespace platform::desktop
