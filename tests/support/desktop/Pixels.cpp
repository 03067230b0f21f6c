/*
 * Treats each pixel as a 32-bit word with alpha in the top byte and 0xRRGGBB below. Searches mask
 * the alpha out, so a transparent pixel counts as its colour too. BoundsOf and CountOf share one
 * scan, from the top row down and from left to right.
 */
#include "tests/support/desktop/Pixels.h"

#include <ostream>
#include <stdexcept>

#include "platform/graphics/include/Png.h"
#include "tests/support/Files.h"

namespace support {
namespace {

using platform::Point;
using platform::Rect;
using platform::graphics::Image;

constexpr uint32_t kOpaque = 0xFF000000;

uint32_t* WordAt(const Image& image, Point point) {
  if (!image.Pixels().Bounds().Contains(point)) throw std::out_of_range("the point is outside the image");
  return reinterpret_cast<uint32_t*>(image.Pixels().PixelAt(point));
}

void ForEachPixelOf(const Image& image, Color color, auto visit) {
  const auto [width, height] = image.GetSize();
  for (int y = 0; y < height; ++y) {
    // Only the start of a row is checked and looked up; the rest follows by index within the
    // width.
    const uint32_t* row = WordAt(image, {0, y});
    for (int x = 0; x < width; ++x) {
      if ((row[x] & ~kOpaque) == color) visit(x, y);
    }
  }
}

}  // namespace

Color ColorAt(const Image& image, Point point) { return *WordAt(image, point) & ~kOpaque; }

int AlphaAt(const Image& image, Point point) { return static_cast<int>(*WordAt(image, point) >> 24); }

Rect BoundsOf(const Image& image, Color color) {
  // Pixels at (2,3) and (5,4) give first (2,3) and end (6,5), so a size of 4 by 2. The end is
  // exclusive, and stays at zero only if nothing matched.
  Point first{INT32_MAX, INT32_MAX};
  Point end;
  ForEachPixelOf(image, color, [&](int x, int y) {
    first = {std::min(first.x, x), std::min(first.y, y)};
    // Rows come in rising order, so y needs no maximum.
    end = {std::max(end.x, x + 1), y + 1};
  });
  return end == Point{} ? Rect{} : Rect::At(first, {end.x - first.x, end.y - first.y});
}

int64_t CountOf(const Image& image, Color color) {
  int64_t count = 0;
  ForEachPixelOf(image, color, [&](int, int) { ++count; });
  return count;
}

void Fill(const platform::graphics::PixelView& pixels, Color color) {
  for (int y = 0; y < pixels.size.height; ++y) {
    std::fill_n(reinterpret_cast<uint32_t*>(pixels.PixelAt({0, y})), pixels.size.width, kOpaque | color);
  }
}

// Goes through a file, since LoadPng takes a path.
Image DecodePng(std::string_view bytes) {
  const TempDir folder;
  WriteFile(folder / "image.png", bytes);
  return platform::graphics::LoadPng(folder / "image.png");
}

}  // namespace support

namespace platform {

void PrintTo(const Size& size, std::ostream* out) { *out << size.width << 'x' << size.height; }

void PrintTo(const Rect& rect, std::ostream* out) {
  PrintTo(rect.GetSize(), out);
  *out << " at " << rect.x << ',' << rect.y;
}

}  // namespace platform
