#pragma once

#include <functional>
#include <memory>

#include "platform/desktop/include/Types.h"
#include "platform/graphics/include/Image.h"

namespace platform::desktop {

/// A window of our own that is nothing but a picture and the mouse over it. It floats above the other windows
/// on every desktop and never takes the focus. Main thread only.
class PanelWindow {
 public:
  struct Event {
    enum Kind {
      kMouseMoved,  ///< Over the window, or anywhere while a button that went down in it is held.
      kMouseExited,
      kMouseDown,  ///< Of the primary button, like `kMouseUp`.
      kMouseUp,
      kLost,  ///< The window server has gone, and the window with it.
    };

    Kind kind = kLost;
    Point inWindow;
    Point onScreen;
  };

  /// Called from `PumpEvents`. It may destroy the window.
  using Callback = std::function<void(const Event&)>;

  /// A hidden window in the size and the outline of `image`; null when the window server cannot make one.
  static std::unique_ptr<PanelWindow> Create(const graphics::Image& image, Callback callback);

  virtual ~PanelWindow() = default;

  /// The size and the outline stay those of the first image.
  virtual void SetImage(const graphics::Image& image) = 0;

  /// Puts the top-left corner there.
  virtual void Move(Point origin) = 0;

  virtual void ShowOnTop() = 0;

  /// Takes the window off the screen, where `ShowOnTop` brings it back.
  virtual void OrderOut() = 0;
};

}  // namespace platform::desktop
