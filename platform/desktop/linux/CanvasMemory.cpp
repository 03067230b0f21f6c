#include "platform/desktop/linux/CanvasMemory.h"

#include <algorithm>

namespace platform::desktop {
namespace {

/// Where pictures of the same pixels in these two layouts may differ. A frame that stays where it was changes
/// the picture only where it comes to be drawn or ceases to be, which covers what others uncover or cover.
/// Blending depends on the order, so translucent frames that change places count as drawn anew.
Region Difference(const Layout& before, const Layout& after) {
  const auto find = [](const Layout& layout, xcb_window_t frame) {
    return std::ranges::find(layout, frame, &Placement::frame);
  };
  const auto blendedOrder = [](const Layout& layout) {
    std::vector<xcb_window_t> frames;
    for (const Placement& placement : layout) {
      if (placement.isBlended) frames.push_back(placement.frame);
    }
    return frames;
  };
  const bool isReordered = blendedOrder(before) != blendedOrder(after);

  Region difference;
  for (const Placement& placement : after) {
    const auto old = find(before, placement.frame);
    if (old == before.end()) {
      difference |= placement.drawn;
    } else if (old->bounds != placement.bounds || old->isBlended != placement.isBlended ||
               old->opacity != placement.opacity || (isReordered && placement.isBlended)) {
      difference |= old->drawn | placement.drawn;
    } else if (old->drawn != placement.drawn) {
      difference |= (old->drawn - placement.drawn) | (placement.drawn - old->drawn);
    }
  }
  for (const Placement& placement : before) {
    if (find(after, placement.frame) == after.end()) difference |= placement.drawn;
  }
  return difference;
}

}  // namespace

void CanvasMemory::Outdate(xcb_window_t frame, const Region& painted, const Region& shown) {
  if (painted.IsEmpty()) return;
  const auto outdate = [&](Memory& memory) {
    const auto placement = std::ranges::find(memory.layout, frame, &Placement::frame);
    // A frame that the picture did not hold is drawn wherever it shows anyway.
    memory.outdated |= painted & (placement == memory.layout.end() ? shown : shown | placement->drawn);
  };
  for (auto& [canvas, memory] : m_canvases) outdate(memory);
  outdate(m_lastPicture);
}

void CanvasMemory::Outdate(const Canvas& canvas, const Region& part) {
  const auto memory = m_canvases.find(&canvas);
  if (memory != m_canvases.end()) memory->second.outdated |= part;
}

void CanvasMemory::Forget() {
  m_canvases.clear();
  m_lastPicture = {};
}

Region CanvasMemory::Change(const Memory& memory, const Layout& layout, const Rect& area) {
  if (memory.layout.empty()) return area;
  return (memory.outdated | Difference(memory.layout, layout)) & area;
}

Region CanvasMemory::Redraw(const Canvas& canvas, const Rect& area, Layout layout) {
  if (area != m_area) {
    Forget();
    m_area = area;
  }
  m_lastChange = Change(m_lastPicture, layout, area);
  m_lastPicture = {layout, {}};
  Memory& memory = m_canvases[&canvas];
  Region redraw = Change(memory, layout, area);
  memory = {std::move(layout), {}};
  return redraw;
}

}  // namespace platform::desktop
