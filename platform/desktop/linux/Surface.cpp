#include "platform/desktop/linux/Surface.h"

#include <xcb/composite.h>
#include <xcb/shape.h>

#include "platform/desktop/linux/WindowTree.h"

namespace platform::desktop {
namespace {

Pixmap NamePixels(const Connection& x, xcb_window_t frame) {
  Pixmap pixels(x);
  xcb_composite_name_window_pixmap(x, frame, pixels);
  return pixels;
}

class SurfaceQuery {
 public:
  SurfaceQuery(const Connection& x, xcb_window_t frame)
      : m_frame(frame),
        m_pixels(NamePixels(x, frame)),
        m_pixelGeometry(x.Ask(xcb_get_geometry_reply, xcb_get_geometry(x, m_pixels))),
        m_geometry(x.Ask(xcb_get_geometry_reply, xcb_get_geometry(x, frame))),
        m_attributes(x.Ask(xcb_get_window_attributes_reply, xcb_get_window_attributes(x, frame))),
        m_shape(x.Ask(xcb_shape_get_rectangles_reply,
                      xcb_shape_get_rectangles(x, frame, XCB_SHAPE_SK_BOUNDING))) {}

  std::optional<Surface> Read() {
    const auto pixelGeometry = m_pixelGeometry.Get();
    const auto geometry = m_geometry.Get();
    const auto attributes = m_attributes.Get();
    const auto shape = m_shape.Get();
    if (!geometry || !attributes || !shape || attributes->map_state != XCB_MAP_STATE_VIEWABLE) {
      return std::nullopt;
    }

    Surface surface{.frame = m_frame, .visual = attributes->visual, .bounds = OuterBounds(*geometry)};
    if (pixelGeometry) {
      surface.bounds = Rect::At(surface.bounds.GetOrigin(), {pixelGeometry->width, pixelGeometry->height});
      surface.pixels = std::move(m_pixels);
    }
    const Region shaped(std::span(xcb_shape_get_rectangles_rectangles(shape.get()), shape->rectangles_len));
    const Point inside{geometry->x + geometry->border_width, geometry->y + geometry->border_width};
    surface.shape = shaped.MovedBy(inside) & surface.bounds;
    surface.inside = inside;
    return surface;
  }

 private:
  xcb_window_t m_frame;
  Pixmap m_pixels;
  Pending<xcb_get_geometry_reply_t> m_pixelGeometry;
  Pending<xcb_get_geometry_reply_t> m_geometry;
  Pending<xcb_get_window_attributes_reply_t> m_attributes;
  Pending<xcb_shape_get_rectangles_reply_t> m_shape;
};

}  // namespace

std::vector<std::optional<Surface>> QuerySurfaces(const Connection& x, std::span<const xcb_window_t> frames) {
  std::vector<SurfaceQuery> queries;
  queries.reserve(frames.size());
  for (const xcb_window_t frame : frames) queries.emplace_back(x, frame);

  std::vector<std::optional<Surface>> surfaces;
  surfaces.reserve(frames.size());
  for (SurfaceQuery& query : queries) surfaces.push_back(query.Read());
  return surfaces;
}

std::optional<Surface> QuerySurface(const Connection& x, xcb_window_t frame) {
  return SurfaceQuery(x, frame).Read();
}

}  // namespace platform::desktop
