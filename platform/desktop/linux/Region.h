#pragma once

#include <pixman.h>
#include <xcb/xcb.h>

#include <utility>
#include <vector>

#include "platform/base/include/Geometry.h"

namespace platform::desktop {

/// Any set of pixels, as a value.
class Region {
 public:
  Region() { pixman_region32_init(&m_region); }
  Region(const Rect& rect);
  Region(const Region& other) : Region() { pixman_region32_copy(&m_region, &other.m_region); }
  Region(Region&& other) noexcept : Region() { std::swap(m_region, other.m_region); }
  Region& operator=(Region other) noexcept {
    std::swap(m_region, other.m_region);
    return *this;
  }
  ~Region() { pixman_region32_fini(&m_region); }

  bool IsEmpty() const { return !pixman_region32_not_empty(&m_region); }
  bool operator==(const Region& other) const { return pixman_region32_equal(&m_region, &other.m_region); }

  Region operator|(const Region& other) const;
  Region operator&(const Region& other) const;
  Region operator-(const Region& other) const;
  Region& operator|=(const Region& other) { return *this = *this | other; }

  Region MovedBy(Point offset) const;
  Region RelativeTo(Point origin) const { return MovedBy({-origin.x, -origin.y}); }

  /// Rectangles that make up the region and do not overlap.
  std::vector<xcb_rectangle_t> Rectangles() const;

 private:
  pixman_region32_t m_region;
};

}  // namespace platform::desktop
