#include "tests/support/desktop/Pixels.h"

#include <cstring>
#include <ostream>
#include <stdexcept>

#include "platform/graphics/linux/Cairo.h"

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
  Point first{INT32_MAX, INT32_MAX};
  Point end;
  ForEachPixelOf(image, color, [&](int x, int y) {
    first = {std::min(first.x, x), std::min(first.y, y)};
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

Image DecodePng(std::string_view bytes) {
  using namespace platform::graphics;
  const auto read = [](void* closure, unsigned char* data, unsigned length) {
    auto& rest = *static_cast<std::string_view*>(closure);
    if (rest.size() < length) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(data, rest.data(), length);
    rest.remove_prefix(length);
    return CAIRO_STATUS_SUCCESS;
  };
  const CairoSurface decoded(cairo_image_surface_create_from_png_stream(read, &bytes));
  if (cairo_surface_status(decoded.get()) != CAIRO_STATUS_SUCCESS) return {};

  Image image({cairo_image_surface_get_width(decoded.get()), cairo_image_surface_get_height(decoded.get())});
  const CairoContext context(cairo_create(SurfaceOver(image.Pixels()).get()));
  cairo_set_source_surface(context.get(), decoded.get(), 0, 0);
  cairo_paint(context.get());
  return image;
}

}  // namespace support

namespace platform {

void PrintTo(const Size& size, std::ostream* out) { *out << size.width << 'x' << size.height; }

void PrintTo(const Rect& rect, std::ostream* out) {
  PrintTo(rect.GetSize(), out);
  *out << " at " << rect.x << ',' << rect.y;
}

}  // namespace platform
