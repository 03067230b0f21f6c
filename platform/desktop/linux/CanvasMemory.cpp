#include "platform/desktop/linux/CanvasMemory.h"

#include <algorithm>
#include <iterator>
#include <unordered_set>

namespace platform::desktop {
namespace {

/// Where pictures of the same pixels in these two layouts may differ. A frame that stays where it was changes
/// the picture only where it comes to be drawn or ceases to be, which covers what others uncover or cover.
/// Blending depends on the order, so translucent frames that change places count as drawn anew.
Region Difference(const Layout& before, const Layout& after) {
  if (before == after) return {};
  std::unordered_map<xcb_window_t, const Placement*> earlier;
  for (const Placement& placement : before) earlier.emplace(placement.frame, &placement);
  std::unordered_set<xcb_window_t> later;
  for (const Placement& placement : after) later.insert(placement.frame);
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
    const auto found = earlier.find(placement.frame);
    if (found == earlier.end()) {
      difference |= placement.drawn;
      continue;
    }
    const Placement* old = found->second;
    if (old->bounds != placement.bounds || old->isBlended != placement.isBlended ||
        old->opacity != placement.opacity || (isReordered && placement.isBlended)) {
      difference |= old->drawn | placement.drawn;
    } else if (old->drawn != placement.drawn) {
      difference |= (old->drawn - placement.drawn) | (placement.drawn - old->drawn);
    }
  }
  for (const Placement& placement : before) {
    if (!later.contains(placement.frame)) difference |= placement.drawn;
  }
  return difference;
}

}  // namespace

void CanvasMemory::Outdate(xcb_window_t frame, const Region& painted, const Region& shown) {
  if (painted.IsEmpty()) return;
  const auto outdate = [&](Memory& memory) {
    if (memory.frames.empty()) {
      for (const Placement& placement : memory.layout) memory.frames.emplace(placement.frame, &placement);
    }
    const auto placement = memory.frames.find(frame);
    // A frame that the picture did not hold is drawn wherever it shows anyway.
    const Region part =
        painted & (placement == memory.frames.end() ? shown : shown | placement->second->drawn);
    std::ranges::move(part.Rectangles(), std::back_inserter(memory.outdatedParts));
  };
  for (auto& [canvas, memory] : m_canvases) outdate(memory);
  outdate(m_lastPicture);
}

void CanvasMemory::Outdate(const Canvas& canvas, const Region& part) {
  const auto memory = m_canvases.find(&canvas);
  if (memory != m_canvases.end()) memory->second.outdated |= part;
}

const Region& CanvasMemory::Memory::Outdated() {
  if (!outdatedParts.empty()) {
    outdated |= Region(outdatedParts);
    outdatedParts.clear();
  }
  return outdated;
}

void CanvasMemory::Forget() {
  m_canvases.clear();
  m_lastPicture = {};
}

Region CanvasMemory::Change(Memory& memory, const Layout& layout, const Rect& area) {
  if (memory.layout.empty()) return area;
  return (memory.Outdated() | Difference(memory.layout, layout)) & area;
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
