#pragma once

#include <optional>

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

  /// Paints itself anew where the root has been drawn into, in the root's coordinates, or all over when that
  /// is not known: a new wallpaper or background is drawn into the root. Answers the part of its area that it
  /// has painted, which the server does not report as drawing.
  Region Repaint(const std::optional<Region>& rootDrawn);

 private:
  const Connection& m_x;
  const OwnWindow m_window;
  const Rect m_area;
};

}  // namespace platform::desktop
