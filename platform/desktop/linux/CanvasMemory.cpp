#include "platform/desktop/linux/CanvasMemory.h"

namespace platform::desktop {

void CanvasMemory::Outdate(const Region& part) {
  if (part.IsEmpty()) return;
  for (auto& [canvas, memory] : m_canvases) memory.outdated |= part;
}

void CanvasMemory::Outdate(const Canvas& canvas, const Region& part) {
  const auto memory = m_canvases.find(&canvas);
  if (memory != m_canvases.end()) memory->second.outdated |= part;
}

Region CanvasMemory::Redraw(const Canvas& canvas, const Rect& area, Layout layout) {
  if (area != m_area) {
    Forget();
    m_area = area;
  }
  Memory& memory = m_canvases[&canvas];
  Region redraw = memory.layout == layout ? memory.outdated & area : Region(area);
  memory = {std::move(layout), {}};
  return redraw;
}

}  // namespace platform::desktop
