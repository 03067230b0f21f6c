// Whole-pixel geometry. The origin is at the top left and y grows downwards.
#pragma once

#include <algorithm>
#include <cstdint>

namespace platform {

struct Point {
  int x = 0;
  int y = 0;

  bool operator==(const Point&) const = default;
};

struct Size {
  int width = 0;
  int height = 0;

  constexpr bool IsEmpty() const { return width <= 0 || height <= 0; }
  constexpr int64_t Area() const { return IsEmpty() ? 0 : int64_t{width} * height; }

  bool operator==(const Size&) const = default;
};

struct Rect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;

  static constexpr Rect At(Point origin, Size size) { return {origin.x, origin.y, size.width, size.height}; }

  constexpr Point GetOrigin() const { return {x, y}; }
  constexpr Size GetSize() const { return {width, height}; }
  /// The first column and the first row that are outside.
  constexpr int Right() const { return x + width; }
  constexpr int Bottom() const { return y + height; }
  constexpr bool IsEmpty() const { return GetSize().IsEmpty(); }

  constexpr bool Contains(Point point) const {
    return point.x >= x && point.x < Right() && point.y >= y && point.y < Bottom();
  }
  constexpr bool Contains(const Rect& other) const {
    return !other.IsEmpty() && Intersection(other) == other;
  }
  constexpr bool Intersects(const Rect& other) const { return !Intersection(other).IsEmpty(); }

  /// The common part; all zero when there is none.
  constexpr Rect Intersection(const Rect& other) const {
    const int left = std::max(x, other.x);
    const int top = std::max(y, other.y);
    const Rect common{left, top, std::min(Right(), other.Right()) - left,
                      std::min(Bottom(), other.Bottom()) - top};
    return common.IsEmpty() ? Rect{} : common;
  }

  /// Grown by `margin` on every side; a negative margin shrinks it.
  constexpr Rect Grown(int margin) const {
    return {x - margin, y - margin, width + 2 * margin, height + 2 * margin};
  }

  /// The same rectangle in coordinates that start at `origin`.
  constexpr Rect RelativeTo(Point origin) const { return {x - origin.x, y - origin.y, width, height}; }

  bool operator==(const Rect&) const = default;
};

/// The largest size of the shape of `shape` that lies within `bounds`, larger or smaller than `shape`.
/// The arithmetic is exact, so the limiting side meets its bound; the other is truncated.
constexpr Size ScaledToFit(Size shape, Size bounds) {
  if (shape.IsEmpty()) return {};
  const auto scaled = [](int64_t side, int64_t to, int64_t from) {
    return static_cast<int>(side * to / from);
  };
  return {std::min(bounds.width, scaled(shape.width, bounds.height, shape.height)),
          std::min(bounds.height, scaled(shape.height, bounds.width, shape.width))};
}

/// Scales `size` down, keeping its aspect ratio, until it fits the limit; it is never enlarged.
/// Unlike `ScaledToFit` it forms the ratio in doubles and truncates both sides, so even the limiting one
/// may come out a pixel below the limit; the screen share's target sizes rely on exactly that.
constexpr Size FitWithin(Size size, uint64_t maxWidth, uint64_t maxHeight) {
  if (size.IsEmpty()) return {};
  const auto width = static_cast<uint64_t>(size.width);
  const auto height = static_cast<uint64_t>(size.height);
  if (width <= maxWidth && height <= maxHeight) return size;

  const double widthRatio = static_cast<double>(maxWidth) / size.width;
  const double heightRatio = static_cast<double>(maxHeight) / size.height;
  if (heightRatio > widthRatio) {
    const auto fitted = static_cast<int>(widthRatio * size.width);
    return {fitted, static_cast<int>(height * fitted / width)};
  }
  const auto fitted = static_cast<int>(heightRatio * size.height);
  return {static_cast<int>(width * fitted / height), fitted};
}

}  // namespace platform
