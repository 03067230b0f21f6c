// Pictures of what is on the desktop, at one pixel per point. None of them shows the pointer.
// A picture that cannot be taken is a null image.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "platform/desktop/include/Windows.h"
#include "platform/graphics/include/Image.h"

namespace platform::desktop {

/// Everything that a display shows. Any thread.
graphics::Image CaptureDisplay(DisplayId id);

/// Whether the displays can be pictured at all, found out by trying. Any thread.
bool CanCaptureDisplays();

/// The icon of the window's application, in a size that suits drawing it `side` pixels wide. Any thread.
graphics::Image ApplicationIcon(WindowId id, int side);

struct Cursor {
  graphics::Image image;  ///< Null while the pointer has no shape.
  Point origin;           ///< Where the image's top-left corner is on the desktop.
};

/// Nothing when the window server cannot be reached. Any thread.
std::optional<Cursor> CurrentCursor();

// Covered windows have pixels only while a capturer exists, which costs the window server memory and time.
// Its first picture waits for them to be painted, at most about half a second. Later pictures reuse the
// memory of those that the caller has dropped. A capturer is used by one thread at a time.

/// Pictures one window alone, whatever covers it.
class WindowCapturer {
 public:
  WindowCapturer();
  ~WindowCapturer();

  /// What the window, which must be on screen, has inside `area`; by default all of it.
  graphics::Image Capture(WindowId id, std::optional<Rect> area = std::nullopt);

 private:
  struct Session;
  std::unique_ptr<Session> m_session;
};

/// What may have changed of the displays and the windows on screen, other than their pixels.
struct DesktopChanges {
  /// Whether anything has changed beyond the properties of the windows in `redescribed` and the places of
  /// those in `moved`, such as a window that came, went or changed its stacking, or the server that has gone:
  /// the lists are to be made anew.
  bool isAll = false;
  /// Whether a window has come on the screen, which lists made before now lack.
  bool isAnyMapped = false;
  /// The windows, by their own id or their frame's, whose properties have changed: unless `isAll`, the lists
  /// stay good once these are described again.
  std::vector<WindowId> redescribed;
  /// Frames that have moved or changed their size, in the stacking that they had, with their bounds now.
  std::vector<std::pair<WindowId, Rect>> moved;

  bool IsAny() const { return isAll || !redescribed.empty() || !moved.empty(); }
};

/// Pictures the desktop as it would look if some windows were not there.
class DesktopCapturer {
 public:
  DesktopCapturer();
  ~DesktopCapturer();

  /// What may have changed since the last call. It costs no round trip, and while nothing has, the caller's
  /// lists are still good.
  DesktopChanges TakeChanges();

  /// Composes `area` of the background and those of the `onScreen` windows that are `shown`.
  /// The former is a list of `ListOnScreenWindows` or of an `OnScreenSurvey`, in whose stacking the windows
  /// are drawn where they are now; one that has gone since is left out, and one that has come is not drawn.
  graphics::Image Capture(const Rect& area, std::span<const WindowDescription> onScreen,
                          std::span<const WindowId> shown);

  /// The parts of the last picture that may show something else than the picture before it, in the picture's
  /// coordinates: all of it for the first picture and for one of another area. What the caller has drawn over
  /// a picture is the caller's to know.
  std::vector<Rect> Changes() const;

  /// Tells that the caller has drawn over `part` of the last picture, in the picture's coordinates. A later
  /// picture starts from the memory of an earlier one that has been dropped, and has to draw that part anew.
  void Overdrawn(const Rect& part);

 private:
  class Session;
  std::unique_ptr<Session> m_session;
};

}  // namespace platform::desktop
