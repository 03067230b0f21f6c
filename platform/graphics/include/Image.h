// Pictures in memory. A pixel is four bytes: blue, green, red and alpha, the colours premultiplied.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/base/include/Geometry.h"

namespace platform::graphics {

inline constexpr int kBytesPerPixel = 4;

/// A rectangle of pixels that somebody else owns.
struct PixelView {
  uint8_t* data = nullptr;
  Size size;
  int stride = 0;  ///< Bytes from one row to the next.

  static PixelView Packed(uint8_t* data, Size size) { return {data, size, size.width * kBytesPerPixel}; }

  bool IsEmpty() const { return data == nullptr || size.IsEmpty(); }
  Rect Bounds() const { return Rect::At({}, size); }

  uint8_t* PixelAt(Point point) const {
    return data + ptrdiff_t{point.y} * stride + ptrdiff_t{point.x} * kBytesPerPixel;
  }

  /// The part of these pixels that lies inside `area`.
  PixelView Crop(const Rect& area) const {
    const Rect part = area.Intersection(Bounds());
    return {PixelAt(part.GetOrigin()), part.GetSize(), stride};
  }
};

/// A picture with packed rows. Copies share the pixels. A default image is null: no picture.
class Image {
 public:
  Image() = default;

  /// A transparent picture; null when `size` is empty.
  explicit Image(Size size)
      : Image(size, size.IsEmpty() ? nullptr : std::shared_ptr<uint8_t[]>(new uint8_t[ByteCount(size)]())) {}

  /// A picture in memory that comes from elsewhere, such as a segment shared with a server.
  Image(Size size, std::shared_ptr<uint8_t[]> pixels)
      : m_size(pixels ? size : Size{}), m_pixels(std::move(pixels)) {}

  static size_t ByteCount(Size size) { return static_cast<size_t>(size.Area()) * kBytesPerPixel; }

  explicit operator bool() const { return m_pixels != nullptr; }
  Size GetSize() const { return m_size; }
  PixelView Pixels() const { return PixelView::Packed(m_pixels.get(), m_size); }

 private:
  Size m_size;
  std::shared_ptr<uint8_t[]> m_pixels;
};

}  // namespace platform::graphics
