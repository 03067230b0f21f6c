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

  /// Notes what has been drawn into the root, in the root's coordinates, or that all of it may have been when
  /// that is not known: a new wallpaper or background is drawn there.
  void NoteRootDrawn(const std::optional<Region>& part);

  /// Paints itself anew where the root has been drawn into and `shown` lies, and answers that part, which the
  /// server does not report as drawing. What windows cover waits until they uncover it, but for those
  /// `leftOut` of the picture: they hide a new background from the root but not from the picture, so wherever
  /// they show it, it is painted along with any other part.
  Region Repaint(const Region& shown, const Region& leftOut);

 private:
  const Connection& m_x;
  const OwnWindow m_window;
  const Rect m_area;
  Region m_stale;  ///< Where the root has been drawn into since it was last painted.
};

}  // namespace platform::desktop
