#pragma once

#include <cstdint>
#include <vector>

#include "libs/halvoran-screencapture/src/Types.h"

namespace HALVORAN_SCREENCAPTURE {

/// The pixels of a share's current picture, in packed rows.
class BitmapBuffer {
 public:
  /// Makes room for a picture that the caller then draws. The store is reused, and only ever grows.
  void CreateBuffer(Size size) {
    if (m_store.size() < Image::ByteCount(size)) m_store.assign(Image::ByteCount(size), 0);
    m_adopted = {};
    m_pixels = PixelView::Packed(m_store.data(), size);
  }

  /// Takes a picture as it is, which saves copying it. The null image leaves the buffer empty.
  void Adopt(const Image& image) {
    m_adopted = image;
    m_pixels = image.Pixels();
  }

  const PixelView& Pixels() const { return m_pixels; }

 private:
  std::vector<uint8_t> m_store;
  Image m_adopted;
  PixelView m_pixels;  ///< In one of the two.
};

}  // namespace HALVORAN_SCREENCAPTURE
