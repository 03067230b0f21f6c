#pragma once

#include <xcb/render.h>

#include <unordered_map>

#include "platform/desktop/linux/Connection.h"

namespace platform::desktop {

/// The pixel formats of the server's Render extension.
class PictureFormats {
 public:
  explicit PictureFormats(const Connection& x);

  /// The layout of a `graphics::Image`; none when the server cannot draw.
  xcb_render_pictformat_t Argb() const { return m_argb; }

  xcb_render_pictformat_t OfVisual(xcb_visualid_t visual) const;

 private:
  xcb_render_pictformat_t m_argb = XCB_NONE;
  std::unordered_map<xcb_visualid_t, xcb_render_pictformat_t> m_byVisual;
};

}  // namespace platform::desktop
