#pragma once

#include <pixman.h>
#include <xcb/xcb.h>

#include <memory>
#include <span>
#include <vector>

#include "platform/base/include/Geometry.h"

namespace platform::desktop {

/// Any set of pixels, as a value. Copies share their rectangles, which none of them ever changes, so a
/// region of thousands of them costs nothing to pass on and is quickly told equal to its copies.
class Region {
 public:
  Region() = default;
  Region(const Rect& rect);
  /// From rectangles in any order, which may overlap.
  explicit Region(std::span<const xcb_rectangle_t> rectangles);

  bool IsEmpty() const { return !pixman_region32_not_empty(Get()); }
  bool operator==(const Region& other) const {
    return m_region == other.m_region || pixman_region32_equal(Get(), other.Get());
  }

  Region operator|(const Region& other) const;
  Region operator&(const Region& other) const;
  Region operator-(const Region& other) const;
  Region& operator|=(const Region& other) { return *this = *this | other; }

  /// The smallest rectangle around it; an empty one for an empty region.
  Rect Extents() const;

  Region MovedBy(Point offset) const;
  Region RelativeTo(Point origin) const { return MovedBy({-origin.x, -origin.y}); }

  /// Rectangles that make up the region and do not overlap.
  std::vector<xcb_rectangle_t> Rectangles() const;

 private:
  struct Shared;

  /// Fills a fresh pixman region with `fill`.
  template <typename Fill>
  static Region Made(Fill fill);

  /// Pixman takes its operands as mutable, but leaves them as they are.
  pixman_region32_t* Get() const;

  /// Null for an empty region.
  std::shared_ptr<Shared> m_region;
};

}  // namespace platform::desktop
