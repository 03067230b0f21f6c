#include "libs/halvoran-screencapture/src/BufferYUV.h"

#include <libyuv/convert.h>

#include <algorithm>
#include <cstddef>

#include "platform/graphics/include/Image.h"

namespace HALVORAN_SCREENCAPTURE {

void BufferYUV::Plane::Resize(int width, int height) {
  stride = (width + 3) / 4 * 4;
  // A new size gets memory of its own, so that one large picture is not held for the rest of the share.
  if (const size_t size = static_cast<size_t>(stride) * height; size != bytes.size()) {
    bytes = std::vector<uint8_t>(size);
  }
}

void BufferYUV::TranslateARGB(int width, int height, const uint8_t* src) {
  m_source = {width, height};
  m_width = std::max(width, 0) / 2 * 2;
  m_height = std::max(height, 0) / 2 * 2;
  m_y.Resize(m_width, m_height);
  m_u.Resize(m_width / 2, m_height / 2);
  m_v.Resize(m_width / 2, m_height / 2);
  libyuv::ARGBToI420(src, width * platform::graphics::kBytesPerPixel, m_y.bytes.data(), m_y.stride,
                     m_u.bytes.data(), m_u.stride, m_v.bytes.data(), m_v.stride, m_width, m_height);
}

void BufferYUV::TranslateARGB(int width, int height, const uint8_t* src,
                              std::span<const platform::Rect> changed) {
  if (m_source != platform::Size{width, height} || m_y.bytes.empty()) {
    TranslateARGB(width, height, src);
    return;
  }
  const int stride = width * platform::graphics::kBytesPerPixel;
  for (const platform::Rect& part : changed) {
    // Each two by two pixels share their chroma, so a part grows to whole pairs of rows and columns.
    const int left = std::max(part.x, 0) / 2 * 2;
    const int top = std::max(part.y, 0) / 2 * 2;
    const int right = std::min((part.Right() + 1) / 2 * 2, m_width);
    const int bottom = std::min((part.Bottom() + 1) / 2 * 2, m_height);
    if (right <= left || bottom <= top) continue;
    libyuv::ARGBToI420(src + ptrdiff_t{top} * stride + ptrdiff_t{left} * platform::graphics::kBytesPerPixel,
                       stride, &m_y.bytes[static_cast<size_t>(top) * m_y.stride + left], m_y.stride,
                       &m_u.bytes[static_cast<size_t>(top / 2) * m_u.stride + left / 2], m_u.stride,
                       &m_v.bytes[static_cast<size_t>(top / 2) * m_v.stride + left / 2], m_v.stride,
                       right - left, bottom - top);
  }
}

}  // namespace HALVORAN_SCREENCAPTURE
