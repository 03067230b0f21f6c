#include "platform/desktop/linux/Region.h"

#include "platform/desktop/linux/Connection.h"

namespace platform::desktop {

struct Region::Shared {
  Shared() { pixman_region32_init(&region); }
  ~Shared() { pixman_region32_fini(&region); }
  Shared(const Shared&) = delete;
  Shared& operator=(const Shared&) = delete;

  pixman_region32_t region;
};

template <typename Fill>
Region Region::Made(Fill fill) {
  auto shared = std::make_shared<Shared>();
  fill(&shared->region);
  Region made;
  if (pixman_region32_not_empty(&shared->region)) made.m_region = std::move(shared);
  return made;
}

pixman_region32_t* Region::Get() const {
  // Pixman points every empty region at the same data, which nobody frees.
  static pixman_region32_t empty = [] {
    pixman_region32_t region;
    pixman_region32_init(&region);
    return region;
  }();
  return m_region ? &m_region->region : &empty;
}

Region::Region(const Rect& rect) {
  if (rect.IsEmpty()) return;
  *this = Made([&](pixman_region32_t* made) {
    pixman_region32_init_rect(made, rect.x, rect.y, rect.width, rect.height);
  });
}

Region::Region(std::span<const xcb_rectangle_t> rectangles) {
  std::vector<pixman_box32_t> boxes;
  boxes.reserve(rectangles.size());
  for (const xcb_rectangle_t& rect : rectangles) {
    boxes.push_back({rect.x, rect.y, rect.x + rect.width, rect.y + rect.height});
  }
  // Sorted and merged all at once: added one by one, thousands of them would take a thousand times longer.
  *this = Made([&](pixman_region32_t* made) {
    pixman_region32_init_rects(made, boxes.data(), static_cast<int>(boxes.size()));
  });
}

Region Region::operator|(const Region& other) const {
  if (other.IsEmpty() || m_region == other.m_region) return *this;
  if (IsEmpty()) return other;
  return Made([&](pixman_region32_t* made) { pixman_region32_union(made, Get(), other.Get()); });
}

Region Region::operator&(const Region& other) const {
  if (IsEmpty() || other.IsEmpty()) return {};
  if (m_region == other.m_region) return *this;
  return Made([&](pixman_region32_t* made) { pixman_region32_intersect(made, Get(), other.Get()); });
}

Region Region::operator-(const Region& other) const {
  // Pixman would copy all of it.
  if (IsEmpty() || !Extents().Intersects(other.Extents())) return *this;
  if (m_region == other.m_region) return {};
  return Made([&](pixman_region32_t* made) { pixman_region32_subtract(made, Get(), other.Get()); });
}

Rect Region::Extents() const {
  if (IsEmpty()) return {};
  const pixman_box32_t& box = *pixman_region32_extents(Get());
  return {box.x1, box.y1, box.x2 - box.x1, box.y2 - box.y1};
}

Region Region::MovedBy(Point offset) const {
  if (IsEmpty() || (offset.x == 0 && offset.y == 0)) return *this;
  return Made([&](pixman_region32_t* made) {
    pixman_region32_copy(made, Get());
    pixman_region32_translate(made, offset.x, offset.y);
  });
}

std::vector<xcb_rectangle_t> Region::Rectangles() const {
  int count = 0;
  const pixman_box32_t* boxes = pixman_region32_rectangles(Get(), &count);
  std::vector<xcb_rectangle_t> rectangles;
  rectangles.reserve(count);
  for (const pixman_box32_t& box : std::span(boxes, count)) {
    rectangles.push_back(ToXcb({box.x1, box.y1, box.x2 - box.x1, box.y2 - box.y1}));
  }
  return rectangles;
}

}  // namespace platform::desktop
