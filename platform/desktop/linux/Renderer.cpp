#include "platform/desktop/linux/Renderer.h"

namespace platform::desktop {

std::unique_ptr<Renderer> Renderer::Open() {
  auto x = Connection::Open();
  if (!x) return nullptr;
  std::unique_ptr<Renderer> renderer(new Renderer(std::move(x)));
  if (renderer->m_formats.Argb() == XCB_NONE) return nullptr;
  return renderer;
}

Picture Renderer::PictureOf(xcb_drawable_t drawable, xcb_visualid_t visual, bool withChildren) const {
  Picture picture(*m_x);
  const uint32_t mode =
      withChildren ? XCB_SUBWINDOW_MODE_INCLUDE_INFERIORS : XCB_SUBWINDOW_MODE_CLIP_BY_CHILDREN;
  xcb_render_create_picture(*m_x, picture, drawable, m_formats.OfVisual(visual), XCB_RENDER_CP_SUBWINDOW_MODE,
                            &mode);
  return picture;
}

Canvas* Renderer::IdleCanvas(Size size) {
  std::erase_if(m_canvases, [&](const auto& canvas) { return canvas->GetSize() != size; });
  for (const auto& canvas : m_canvases) {
    if (!canvas->IsLent()) return canvas.get();
  }
  auto canvas = Canvas::Create(*m_x, m_formats.Argb(), size);
  return canvas ? m_canvases.emplace_back(std::move(canvas)).get() : nullptr;
}

}  // namespace platform::desktop
