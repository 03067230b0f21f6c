/*
 * Gathers changed rectangles, then clips or scales them to a picture. Parts come in through Add,
 * which drops empty and covered ones and merges the rest when the store is full. A whole change
 * takes in nothing more and becomes a rectangle only in Within, where the size is known.
 */
#include "libs/halvoran-screencapture/src/FrameChanges.h"

#include <algorithm>

namespace HALVORAN_SCREENCAPTURE {
namespace {

// Takes in the gap as well: {0, 0, 10, 10} and {20, 0, 10, 10} give {0, 0, 30, 10}.
Rect Around(const Rect& a, const Rect& b) {
  const int left = std::min(a.x, b.x);
  const int top = std::min(a.y, b.y);
  return {left, top, std::max(a.Right(), b.Right()) - left, std::max(a.Bottom(), b.Bottom()) - top};
}

}  // namespace

void FrameChanges::Add(const Rect& part) {
  if (m_isWhole || part.IsEmpty()) return;
  // A pointer that stands still is taken away and drawn again in the same place.
  if (std::ranges::any_of(m_parts, [&](const Rect& other) { return other.Contains(part); })) return;
  if (m_parts.size() < kMaxParts) {
    m_parts.push_back(part);
    return;
  }
  // With 32 parts held, the next uncovered one reduces them to a single rectangle, which leaves
  // room for 31 more.
  Rect all = part;
  for (const Rect& other : m_parts) all = Around(all, other);
  m_parts = {all};
}

void FrameChanges::Add(const FrameChanges& other) {
  if (other.m_isWhole) {
    *this = Whole();
    return;
  }
  for (const Rect& part : other.m_parts) Add(part);
}

std::vector<Rect> FrameChanges::Within(Size size) const {
  const Rect bounds = Rect::At({}, size);
  if (m_isWhole) return bounds.IsEmpty() ? std::vector<Rect>() : std::vector{bounds};
  std::vector<Rect> parts;
  for (const Rect& part : m_parts) {
    if (const Rect inside = part.Intersection(bounds); !inside.IsEmpty()) parts.push_back(inside);
  }
  return parts;
}

FrameChanges FrameChanges::Scaled(Size from, Size to, int margin) const {
  if (m_isWhole || from == to) return *this;
  if (from.IsEmpty()) return Whole();
  // Rounded outwards, so that every pixel that a changed one contributes to is counted.
  const auto down = [](int64_t value, int oldLength, int newLength) {
    // The 64-bit value keeps the product from overflowing an int.
    return static_cast<int>(value * newLength / oldLength);
  };
  const auto up = [](int64_t value, int oldLength, int newLength) {
    return static_cast<int>((value * newLength + oldLength - 1) / oldLength);
  };
  FrameChanges scaled;
  for (const Rect& part : m_parts) {
    // Scaling width 100 to 50 with margin 1, a part from x 3 to 7 starts at 1 - 1 = 0 and ends at
    // 4 + 1 = 5. The margin may reach outside the picture, which Within cuts off.
    const int left = down(part.x, from.width, to.width) - margin;
    const int top = down(part.y, from.height, to.height) - margin;
    scaled.Add({left, top, up(part.Right(), from.width, to.width) + margin - left,
                up(part.Bottom(), from.height, to.height) + margin - top});
  }
  return scaled;
}

}  // namespace HALVORAN_SCREENCAPTURE
