#pragma once

#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "libs/halvoran-screencapture/src/Types.h"

namespace HALVORAN_SCREENCAPTURE {

/// The pixels of a share's current picture, in packed rows.
class BitmapBuffer {
 public:
  /// Makes room for a picture that the caller then draws. The store is reused, and only ever grows.
  void CreateBuffer(Size size) {
    Restore();
    if (m_store.size() < Image::ByteCount(size)) m_store.assign(Image::ByteCount(size), 0);
    m_adopted = {};
    m_pixels = PixelView::Packed(m_store.data(), size);
  }

  /// Takes a picture as it is, which saves copying it. The null image leaves the buffer empty.
  void Adopt(const Image& image) {
    Restore();
    m_adopted = image;
    m_pixels = image.Pixels();
  }

  const PixelView& Pixels() const { return m_pixels; }

  /// Keeps a copy of `part` of the picture, which is about to be drawn over, until `Restore`. A picture that
  /// the buffer gives up gets it back, so that whoever made it finds it as it was.
  void KeepUnder(const Rect& part) {
    m_keptPart = part.Intersection(m_pixels.Bounds());
    m_kept.resize(Image::ByteCount(m_keptPart.GetSize()));
    CopyRows(m_pixels.Crop(m_keptPart), PixelView::Packed(m_kept.data(), m_keptPart.GetSize()));
  }

  /// Puts back what was kept, and answers where it lies.
  Rect Restore() {
    const Rect part = std::exchange(m_keptPart, {});
    if (!part.IsEmpty()) CopyRows(PixelView::Packed(m_kept.data(), part.GetSize()), m_pixels.Crop(part));
    return part;
  }

 private:
  static void CopyRows(const PixelView& from, const PixelView& to) {
    for (int row = 0; row < from.size.height; ++row) {
      std::memcpy(to.PixelAt({0, row}), from.PixelAt({0, row}),
                  static_cast<size_t>(from.size.width) * platform::graphics::kBytesPerPixel);
    }
  }

  std::vector<uint8_t> m_store;
  Image m_adopted;
  PixelView m_pixels;  ///< In one of the two.
  Rect m_keptPart;     ///< Of the picture, which `m_kept` holds packed.
  std::vector<uint8_t> m_kept;
};

}  // namespace HALVORAN_SCREENCAPTURE
