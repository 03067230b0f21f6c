#include "platform/desktop/include/Images.h"
#include "platform/desktop/linux/Redirection.h"
#include "platform/desktop/linux/Surface.h"

namespace platform::desktop {

/// The redirection of one frame. A frame that changes its size gets fresh pixels, and so a new session.
struct WindowCapturer::Session {
  std::unique_ptr<Renderer> renderer;
  xcb_window_t frame;
  Size size;
};

WindowCapturer::WindowCapturer() = default;
WindowCapturer::~WindowCapturer() = default;

graphics::Image WindowCapturer::Capture(WindowId id, std::optional<Rect> area) {
  const auto window = DescribeWindow(id);
  if (!window || !window->IsOnScreen()) return {};

  const Size size = window->bounds.GetSize();
  if (!m_session || m_session->frame != window->frame || m_session->size != size ||
      !m_session->renderer->X().IsAlive()) {
    m_session.reset();
    auto renderer = Renderer::Open();
    if (!renderer || !Redirect(*renderer, window->frame)) return {};
    m_session.reset(new Session{std::move(renderer), window->frame, size});
  }

  Renderer& renderer = *m_session->renderer;
  renderer.X().DiscardEvents();
  const auto surface = QuerySurface(renderer.X(), window->frame);
  if (!surface || surface->pixels == XCB_NONE || surface->bounds.GetSize() != size) return {};

  const Rect wanted = area.value_or(surface->bounds);
  Canvas* canvas = renderer.IdleCanvas(wanted.GetSize());
  if (!canvas) return {};
  const Point origin = wanted.GetOrigin();
  canvas->Clear((Region(wanted) - surface->shape).RelativeTo(origin));
  canvas->Copy(renderer.PictureOf(surface->pixels, surface->visual),
               surface->bounds.RelativeTo(origin).GetOrigin(), surface->shape.RelativeTo(origin));
  return canvas->Read();
}

}  // namespace platform::desktop
