#pragma once

#include <cstdint>

#include "platform/desktop/linux/Renderer.h"

namespace platform::desktop {

/// The root's background, also where windows hide it. X has no request that reads it, but paints it into a
/// window that inherits it. That window is redirected and never reaches the screen.
class Backdrop {
 public:
  /// The renderer must have redirected the root's children, and outlive the backdrop.
  Backdrop(const Renderer& renderer, const Rect& area);

  xcb_window_t Window() const { return m_window; }
  const Rect& Area() const { return m_area; }

  /// Call it before each picture, to follow a change of the wallpaper within a second. Answers whether it
  /// has painted itself anew, which the server does not report as drawing.
  bool Refresh();

 private:
  const Connection& m_x;
  const OwnWindow m_window;
  const Rect m_area;
  int64_t m_paintedMs;
};

}  // namespace platform::desktop
