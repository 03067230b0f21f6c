#include "platform/desktop/include/BorderWindow.h"

#include "platform/desktop/linux/Connection.h"
#include "platform/desktop/linux/Shape.h"
#include "platform/desktop/linux/WindowTree.h"

namespace platform::desktop {

std::unique_ptr<BorderWindow> BorderWindow::Create(const Rect& frame, const Style& style) {
  auto connection = Connection::Open();
  if (!connection || !connection->Has(xcb_shape_id)) return nullptr;
  const Connection& x = *connection;

  constexpr int kTo16Bits = 0x101;
  const auto color =
      x.Ask(xcb_alloc_color_reply, xcb_alloc_color(x, x.Screen().default_colormap, style.red * kTo16Bits,
                                                   style.green * kTo16Bits, style.blue * kTo16Bits))
          .Get();
  if (!color) return nullptr;

  // Without a compositor no pixel is transparent. So the window is all colour, which the server paints by
  // itself, and its middle is cut out.
  std::unique_ptr<BorderWindow> border(new BorderWindow(std::move(connection), style.thickness));
  const uint32_t attributes[] = {color->pixel, true};
  if (!x.Succeeded(xcb_create_window_checked(x, XCB_COPY_FROM_PARENT, border->m_id, x.Root(), 0, 0, 1, 1, 0,
                                             XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT,
                                             XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, attributes))) {
    return nullptr;
  }
  SetShape(x, border->m_id, XCB_SHAPE_SK_INPUT, {});
  border->SetFrame(frame);
  return border;
}

BorderWindow::BorderWindow(std::unique_ptr<Connection> connection, int thickness)
    : m_x(std::move(connection)), m_id(xcb_generate_id(*m_x)), m_thickness(thickness) {}

BorderWindow::~BorderWindow() {
  xcb_destroy_window(*m_x, m_id);
  Finish();
}

void BorderWindow::SetFrame(const Rect& frame) {
  const Rect outer = Rect::At({}, frame.GetSize());
  SetShape(*m_x, m_id, XCB_SHAPE_SK_BOUNDING, Region(outer) - outer.Grown(-m_thickness));
  if (!frame.IsEmpty()) SetBounds(*m_x, m_id, frame);
  Finish();
}

void BorderWindow::ShowOnTop() {
  StackAbove(*m_x, m_id, XCB_NONE);
  xcb_map_window(*m_x, m_id);
  Finish();
}

void BorderWindow::ShowAbove(WindowId window) {
  if (const xcb_window_t frame = FrameOf(*m_x, window)) StackAbove(*m_x, m_id, frame);
  xcb_map_window(*m_x, m_id);
  Finish();
}

void BorderWindow::Hide() {
  xcb_unmap_window(*m_x, m_id);
  Finish();
}

void BorderWindow::Finish() {
  m_x->Sync();
  m_x->DiscardEvents();
}

}  // namespace platform::desktop
