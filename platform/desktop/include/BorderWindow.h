#pragma once

#include <cstdint>
#include <memory>

#include "platform/desktop/include/Types.h"

namespace platform::desktop {

class Connection;

/// A coloured line along the inside of a rectangle. It has no decoration, never takes the focus, shows on
/// every desktop and lets all input through. Used by one thread at a time.
class BorderWindow {
 public:
  struct Style {
    int thickness = 1;
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
  };

  /// A hidden border; null when the window server cannot make one.
  static std::unique_ptr<BorderWindow> Create(const Rect& frame, const Style& style);

  ~BorderWindow();

  WindowId Id() const { return m_id; }

  /// Nothing is drawn while the frame is empty.
  void SetFrame(const Rect& frame);

  void ShowOnTop();
  /// Whatever covers `window` covers the border too.
  void ShowAbove(WindowId window);
  void Hide();

 private:
  BorderWindow(std::unique_ptr<Connection> connection, int thickness);

  /// Returns when the server has caught up.
  void Finish();

  const std::unique_ptr<Connection> m_x;
  const WindowId m_id;
  const int m_thickness;
};

}  // namespace platform::desktop
