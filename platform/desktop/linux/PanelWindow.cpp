#include "platform/desktop/include/PanelWindow.h"

#include <algorithm>
#include <vector>

#include "platform/desktop/linux/EventSource.h"
#include "platform/desktop/linux/Resource.h"
#include "platform/desktop/linux/Shape.h"

namespace platform::desktop {
namespace {

using graphics::Image;

struct Visual {
  xcb_visualid_t id = XCB_NONE;
  uint8_t depth = 0;
};

/// A visual whose pixels are laid out like an image's.
Visual FindVisual(const Connection& x, uint8_t depth) {
  for (auto depths = xcb_screen_allowed_depths_iterator(&x.Screen()); depths.rem; xcb_depth_next(&depths)) {
    if (depths.data->depth != depth) continue;
    for (const auto& visual : std::span(xcb_depth_visuals(depths.data), depths.data->visuals_len)) {
      if (visual._class == XCB_VISUAL_CLASS_TRUE_COLOR && visual.red_mask == 0xFF0000) {
        return {visual.visual_id, depth};
      }
    }
  }
  return {};
}

bool HasCompositor(const Connection& x) {
  const auto selection =
      x.Ask(xcb_get_selection_owner_reply, xcb_get_selection_owner(x, x.GetAtoms().compositorSelection))
          .Get();
  return selection && selection->owner != XCB_NONE;
}

/// The pixels that are at least `minAlpha` opaque.
Region OutlineOf(const graphics::PixelView& pixels, uint8_t minAlpha) {
  Region outline;
  for (int y = 0; y < pixels.size.height; ++y) {
    for (int start = 0, end = 0; start < pixels.size.width; start = ++end) {
      while (end < pixels.size.width && pixels.PixelAt({end, y})[3] >= minAlpha) ++end;
      if (end > start) outline |= Rect{start, y, end - start, 1};
    }
  }
  return outline;
}

/// Sends the pixels in bands of rows, since a request that is longer than the server takes would close the
/// connection. One that has closed already takes nothing.
void PutPixels(const Connection& x, xcb_drawable_t target, xcb_gcontext_t brush, uint8_t depth,
               const graphics::PixelView& pixels) {
  const size_t maxBytes = size_t{xcb_get_maximum_request_length(x)} * 4;
  const size_t header = sizeof(xcb_put_image_request_t);
  const auto rowBytes = static_cast<size_t>(pixels.stride);
  if (pixels.IsEmpty() || maxBytes < header + rowBytes) return;
  const auto [width, height] = pixels.size;
  const int maxRows = static_cast<int>(std::min<size_t>((maxBytes - header) / rowBytes, height));
  for (int top = 0; top < height; top += maxRows) {
    const int rows = std::min(maxRows, height - top);
    xcb_put_image(x, XCB_IMAGE_FORMAT_Z_PIXMAP, target, brush, static_cast<uint16_t>(width),
                  static_cast<uint16_t>(rows), 0, static_cast<int16_t>(top), 0, depth, rows * rowBytes,
                  pixels.PixelAt({0, top}));
  }
}

std::optional<PanelWindow::Event> Translate(const xcb_generic_event_t& event) {
  using enum PanelWindow::Event::Kind;
  // Button, motion and crossing events share this much of their layout.
  const auto& mouse = reinterpret_cast<const xcb_button_press_event_t&>(event);
  const auto as = [&](auto kind) {
    return PanelWindow::Event{kind, {mouse.event_x, mouse.event_y}, {mouse.root_x, mouse.root_y}};
  };
  const int type = event.response_type;
  if (type == XCB_ENTER_NOTIFY || type == XCB_MOTION_NOTIFY) return as(kMouseMoved);
  if (type == XCB_LEAVE_NOTIFY) return as(kMouseExited);
  if (type == XCB_BUTTON_PRESS && mouse.detail == XCB_BUTTON_INDEX_1) return as(kMouseDown);
  if (type == XCB_BUTTON_RELEASE && mouse.detail == XCB_BUTTON_INDEX_1) return as(kMouseUp);
  return std::nullopt;
}

class X11PanelWindow final : public PanelWindow {
 public:
  X11PanelWindow(std::unique_ptr<Connection> x, Callback callback)
      : m_x(std::move(x)), m_callback(std::make_shared<Callback>(std::move(callback))) {}

  ~X11PanelWindow() override {
    m_window = {};
    m_x->Sync();
  }

  bool Open(const Image& image) {
    const Connection& x = *m_x;
    // Only a compositor blends a window's edge. Without one, the outline alone has to round it.
    Visual visual = HasCompositor(x) ? FindVisual(x, 32) : Visual();
    const uint8_t minAlpha = visual.id ? 1 : 128;
    if (!visual.id) visual = FindVisual(x, 24);
    if (!visual.id) return false;
    m_depth = visual.depth;

    const auto [width, height] = image.GetSize();
    xcb_create_colormap(x, XCB_COLORMAP_ALLOC_NONE, m_colormap, x.Root(), visual.id);
    constexpr uint32_t kEvents = XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE |
                                 XCB_EVENT_MASK_ENTER_WINDOW | XCB_EVENT_MASK_LEAVE_WINDOW |
                                 XCB_EVENT_MASK_POINTER_MOTION;
    const uint32_t attributes[] = {0, true, kEvents, m_colormap};
    if (!x.Succeeded(xcb_create_window_checked(
            x, m_depth, m_window, x.Root(), 0, 0, width, height, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, visual.id,
            XCB_CW_BORDER_PIXEL | XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK | XCB_CW_COLORMAP,
            attributes))) {
      return false;
    }
    x.SetProperty(m_window, x.GetAtoms().netWmWindowType, XCB_ATOM_ATOM, {&x.GetAtoms().typeNotification, 1});
    if (x.Has(xcb_shape_id)) {
      SetShape(x, m_window, XCB_SHAPE_SK_BOUNDING, OutlineOf(image.Pixels(), minAlpha));
    }
    SetImage(image);
    return x.IsAlive();
  }

  /// The picture becomes the window's background, so the server repaints it without waiting for the pump.
  void SetImage(const Image& image) override {
    const Connection& x = *m_x;
    const auto [width, height] = image.GetSize();
    const Pixmap background(x);
    const Resource<&xcb_free_gc> brush(x);
    xcb_create_pixmap(x, m_depth, background, m_window, width, height);
    xcb_create_gc(x, brush, background, 0, nullptr);
    PutPixels(x, background, brush, m_depth, image.Pixels());
    const uint32_t attribute = background;
    xcb_change_window_attributes(x, m_window, XCB_CW_BACK_PIXMAP, &attribute);
    xcb_clear_area(x, false, m_window, 0, 0, 0, 0);
    x.Sync();
  }

  void Move(Point origin) override {
    // The protocol has 16 bits for a position, and what is far away must not wrap around onto the screen.
    constexpr int kFarAway = 30000;
    const int32_t position[] = {std::clamp(origin.x, -kFarAway, kFarAway),
                                std::clamp(origin.y, -kFarAway, kFarAway)};
    xcb_configure_window(*m_x, m_window, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, position);
    m_x->Sync();
  }

  void ShowOnTop() override {
    StackAbove(*m_x, m_window, XCB_NONE);
    xcb_map_window(*m_x, m_window);
    m_x->Sync();
  }

  void OrderOut() override {
    xcb_unmap_window(*m_x, m_window);
    m_x->Sync();
  }

 private:
  void HandlePending() {
    if (m_isLost) return;
    std::vector<Event> events;
    while (const auto received = m_x->PollEvent()) {
      if (const auto event = Translate(*received)) events.push_back(*event);
    }
    m_isLost = !m_x->IsAlive();
    if (m_isLost) events.push_back({Event::kLost});

    const std::weak_ptr<Callback> whileAlive = m_callback;
    for (const Event& event : events) {
      if (const auto callback = whileAlive.lock()) (*callback)(event);
    }
  }

  const std::unique_ptr<Connection> m_x;
  const std::shared_ptr<Callback> m_callback;
  const Resource<&xcb_free_colormap> m_colormap{*m_x};
  OwnWindow m_window{*m_x};
  uint8_t m_depth = 0;
  bool m_isLost = false;
  EventSource m_source{[this] { HandlePending(); }};
};

}  // namespace

std::unique_ptr<PanelWindow> PanelWindow::Create(const Image& image, Callback callback) {
  auto x = Connection::Open();
  if (!x) return nullptr;
  auto window = std::make_unique<X11PanelWindow>(std::move(x), std::move(callback));
  return window->Open(image) ? std::move(window) : nullptr;
}

}  // namespace platform::desktop
