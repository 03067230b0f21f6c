#pragma once

#include <xcb/render.h>

#include <memory>

#include "platform/desktop/linux/Connection.h"
#include "platform/desktop/linux/Region.h"
#include "platform/desktop/linux/Resource.h"
#include "platform/graphics/include/Image.h"

namespace platform::desktop {

using Picture = Resource<&xcb_render_free_picture>;

/// Pixels that the server draws and we read. Where the server is local both see the same memory, so that a
/// picture is copied exactly once on its way from the windows to the caller.
class Canvas {
 public:
  /// Null when the server has no room for it.
  static std::unique_ptr<Canvas> Create(const Connection& x, xcb_render_pictformat_t argb, Size size);

  Size GetSize() const { return m_size; }

  /// Whether somebody still holds the image of the last `Read`.
  bool IsLent() const { return m_pixels.use_count() > 1; }

  /// Makes `area` transparent.
  void Clear(const Region& area);

  /// Replaces `area` with that part of `source`, whose top-left corner is at `origin`.
  void Copy(const Picture& source, Point origin, const Region& area);

  /// Like `Copy`, but the canvas shows through as far as the source's alpha and `opacity` let it.
  void Blend(const Picture& source, Point origin, const Region& area, float opacity);

  /// Waits for the drawing to finish, if any. Null when the server has gone.
  graphics::Image Read();

 private:
  Canvas(const Connection& x, Size size) : m_x(x), m_size(size), m_pixmap(x), m_picture(x) {}

  bool CreateSharedPixmap();
  bool CreatePlainPixmap();
  void Compose(xcb_render_pict_op_t operation, xcb_render_picture_t source, xcb_render_picture_t mask,
               Point origin, const Region& area);

  const Connection& m_x;
  const Size m_size;
  const Pixmap m_pixmap;
  const Picture m_picture;
  std::shared_ptr<uint8_t[]> m_pixels;
  bool m_isShared = false;
  bool m_isDrawn = false;  ///< Whether the server has been asked to draw since the last `Read`.
};

}  // namespace platform::desktop
