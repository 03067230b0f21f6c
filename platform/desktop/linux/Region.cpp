#include "platform/desktop/linux/Region.h"

#include <span>

#include "platform/desktop/linux/Connection.h"

namespace platform::desktop {

Region::Region(const Rect& rect) : Region() {
  if (!rect.IsEmpty()) pixman_region32_init_rect(&m_region, rect.x, rect.y, rect.width, rect.height);
}

Region Region::operator|(const Region& other) const {
  Region result;
  pixman_region32_union(&result.m_region, &m_region, &other.m_region);
  return result;
}

Region Region::operator&(const Region& other) const {
  Region result;
  pixman_region32_intersect(&result.m_region, &m_region, &other.m_region);
  return result;
}

Region Region::operator-(const Region& other) const {
  Region result;
  pixman_region32_subtract(&result.m_region, &m_region, &other.m_region);
  return result;
}

Region Region::MovedBy(Point offset) const {
  Region result = *this;
  pixman_region32_translate(&result.m_region, offset.x, offset.y);
  return result;
}

std::vector<xcb_rectangle_t> Region::Rectangles() const {
  int count = 0;
  const pixman_box32_t* boxes = pixman_region32_rectangles(&m_region, &count);
  std::vector<xcb_rectangle_t> rectangles;
  rectangles.reserve(count);
  for (const pixman_box32_t& box : std::span(boxes, count)) {
    rectangles.push_back(ToXcb({box.x1, box.y1, box.x2 - box.x1, box.y2 - box.y1}));
  }
  return rectangles;
}

}  // namespace platform::desktop
