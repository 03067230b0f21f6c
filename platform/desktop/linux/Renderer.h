#pragma once

#include <memory>
#include <vector>

#include "platform/desktop/linux/Canvas.h"
#include "platform/desktop/linux/PictureFormats.h"

namespace platform::desktop {

/// A connection for taking pictures, with its canvases. When it goes, the server undoes all that was set up
/// through it. Used by one thread at a time.
class Renderer {
 public:
  /// Null without a server, or with one that cannot draw.
  static std::unique_ptr<Renderer> Open();

  const Connection& X() const { return *m_x; }

  /// With `withChildren`, the picture of a window includes the windows inside it.
  Picture PictureOf(xcb_drawable_t drawable, xcb_visualid_t visual, bool withChildren = false) const;

  bool HasAlpha(xcb_visualid_t visual) const { return m_formats.OfVisual(visual) == m_formats.Argb(); }

  /// A canvas whose last image nobody holds, with whatever it showed then. Null when none can be made.
  Canvas* IdleCanvas(Size size);

 private:
  explicit Renderer(std::unique_ptr<Connection> x) : m_x(std::move(x)), m_formats(*m_x) {}

  const std::unique_ptr<Connection> m_x;
  const PictureFormats m_formats;
  std::vector<std::unique_ptr<Canvas>> m_canvases;
};

}  // namespace platform::desktop
