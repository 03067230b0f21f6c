#include "platform/desktop/linux/Redirection.h"

#include <xcb/composite.h>
#include <xcb/shape.h>

#include <chrono>
#include <deque>
#include <thread>

#include "platform/desktop/linux/Surface.h"
#include "platform/desktop/linux/WindowTree.h"

namespace platform::desktop {
namespace {

using namespace std::chrono_literals;

/// Black to the eye, yet a colour that tells us that nobody has painted there since.
constexpr xcb_render_color_t kScrubColor{.red = 0x0101, .green = 0x0202, .blue = 0x0303, .alpha = 0xFFFF};
constexpr std::array<uint8_t, 3> kScrubBytes{3, 2, 1};

constexpr auto kRepaintPatience = 500ms;
constexpr auto kRepaintPoll = 5ms;
/// From the first stroke, which may be a mere background, to the last.
constexpr auto kRepaintTime = 40ms;
/// Enough to tell whether a part has been painted again, however many rectangles it has.
constexpr size_t kMaxLooks = 16;

struct CoveredPart {
  xcb_window_t frame;
  Point origin;
  Region area;
  bool wasRedirected;
};

/// Keeps other clients from drawing or moving anything.
class ServerGrab {
 public:
  explicit ServerGrab(const Connection& x) : m_x(x) { xcb_grab_server(x); }
  ~ServerGrab() {
    xcb_ungrab_server(m_x);
    xcb_flush(m_x);
  }
  ServerGrab(const ServerGrab&) = delete;
  ServerGrab& operator=(const ServerGrab&) = delete;

 private:
  const Connection& m_x;
};

/// What of `frame`, or of every frame, lies under other windows or beyond the screen.
std::vector<CoveredPart> FindCoveredParts(const Connection& x, xcb_window_t frame) {
  const auto screen = x.Ask(xcb_get_geometry_reply, xcb_get_geometry(x, x.Root())).Get();
  const auto frames = ListFrames(x, Frames::kMapped);
  if (!screen || !frames) return {};

  std::vector<CoveredPart> parts;
  Region open = OuterBounds(*screen);
  for (const auto& surface : QuerySurfaces(x, *frames)) {
    // Nobody ever paints the helper windows that programs park beyond the screen.
    if (!surface || (frame != surface->frame && !surface->bounds.Intersects(OuterBounds(*screen)))) continue;
    Region covered = surface->shape - open;
    if (!covered.IsEmpty() && (frame == x.Root() || frame == surface->frame)) {
      parts.push_back(
          {surface->frame, surface->bounds.GetOrigin(), std::move(covered), surface->pixels != XCB_NONE});
    }
    open = open - surface->shape;
  }
  return parts;
}

/// Looks at the middle of the part's rectangles, or of some that are spread over it, all in one round trip.
bool IsStillScrubbed(const Connection& x, const CoveredPart& part) {
  const auto surface = QuerySurface(x, part.frame);
  if (!surface) return false;
  const auto rectangles = part.area.RelativeTo(part.origin).Rectangles();
  const size_t step = (rectangles.size() + kMaxLooks - 1) / kMaxLooks;
  std::vector<Pending<xcb_get_image_reply_t>> pixels;
  for (size_t i = 0; i < rectangles.size(); i += step) {
    const xcb_rectangle_t& rect = rectangles[i];
    const xcb_rectangle_t middle = ToXcb({rect.x + rect.width / 2, rect.y + rect.height / 2, 1, 1});
    pixels.push_back(x.Ask(xcb_get_image_reply, xcb_get_image(x, XCB_IMAGE_FORMAT_Z_PIXMAP, surface->pixels,
                                                              middle.x, middle.y, 1, 1, UINT32_MAX)));
  }
  return std::ranges::any_of(pixels, [](Pending<xcb_get_image_reply_t>& answer) {
    const auto pixel = answer.Get();
    return pixel && std::equal(kScrubBytes.begin(), kScrubBytes.end(), xcb_get_image_data(pixel.get()));
  });
}

void AwaitRepaint(const Connection& x, std::span<const CoveredPart> parts) {
  if (parts.empty()) return;
  const auto deadline = std::chrono::steady_clock::now() + kRepaintPatience;
  for (const CoveredPart& part : parts) {
    while (std::chrono::steady_clock::now() < deadline && IsStillScrubbed(x, part)) {
      std::this_thread::sleep_for(kRepaintPoll);
    }
  }
  std::this_thread::sleep_for(kRepaintTime);
}

/// One window of a frame's tree, with the questions that scrubbing it takes.
struct ScrubStep {
  ScrubStep(const Connection& x, xcb_window_t id)
      : window(id),
        attributes(x.Ask(xcb_get_window_attributes_reply, xcb_get_window_attributes(x, id))),
        origin(x.Ask(xcb_translate_coordinates_reply, xcb_translate_coordinates(x, id, x.Root(), 0, 0))),
        tree(x.Ask(xcb_query_tree_reply, xcb_query_tree(x, id))) {}

  xcb_window_t window;
  Pending<xcb_get_window_attributes_reply_t> attributes;
  Pending<xcb_translate_coordinates_reply_t> origin;
  Pending<xcb_query_tree_reply_t> tree;
};

}  // namespace

void Scrub(const Renderer& renderer, xcb_window_t frame, const Region& area) {
  if (area.IsEmpty()) return;
  const Connection& x = renderer.X();
  // Clearing a window leaves out the windows inside it, so each has its turn.
  std::deque<ScrubStep> steps;
  for (steps.emplace_back(x, frame); !steps.empty(); steps.pop_front()) {
    ScrubStep& step = steps.front();
    const auto attributes = step.attributes.Get();
    const auto origin = step.origin.Get();
    const auto tree = step.tree.Get();
    if (!attributes || !origin || attributes->_class != XCB_WINDOW_CLASS_INPUT_OUTPUT ||
        attributes->map_state != XCB_MAP_STATE_VIEWABLE) {
      continue;
    }
    const auto rectangles = area.RelativeTo({origin->dst_x, origin->dst_y}).Rectangles();
    const Picture picture = renderer.PictureOf(step.window, attributes->visual);
    xcb_render_fill_rectangles(x, XCB_RENDER_PICT_OP_SRC, picture, kScrubColor, rectangles.size(),
                               rectangles.data());
    for (const xcb_rectangle_t& rect : rectangles) {
      xcb_clear_area(x, true, step.window, rect.x, rect.y, rect.width, rect.height);
    }
    for (const xcb_window_t child : ChildrenIn(tree)) steps.emplace_back(x, child);
  }
}

bool Redirect(const Renderer& renderer, xcb_window_t frame) {
  const Connection& x = renderer.X();
  if (!x.Has(xcb_composite_id) || !x.Has(xcb_shape_id)) return false;

  std::vector<CoveredPart> parts;
  {
    const ServerGrab grab(x);
    parts = FindCoveredParts(x, frame);
    const auto redirect =
        frame == x.Root() ? xcb_composite_redirect_subwindows_checked : xcb_composite_redirect_window_checked;
    if (!x.Succeeded(redirect(x, frame, XCB_COMPOSITE_REDIRECT_AUTOMATIC))) return false;
    for (const CoveredPart& part : parts) {
      if (!part.wasRedirected) Scrub(renderer, part.frame, part.area);
    }
  }
  // Also for windows that were redirected already: another capturer may have just scrubbed them.
  AwaitRepaint(x, parts);
  return true;
}

}  // namespace platform::desktop
