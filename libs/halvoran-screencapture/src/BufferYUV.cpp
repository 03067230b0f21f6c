#include "libs/halvoran-screencapture/src/BufferYUV.h"

#include <libyuv/convert.h>

#include <algorithm>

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
  m_width = std::max(width, 0) / 2 * 2;
  m_height = std::max(height, 0) / 2 * 2;
  m_y.Resize(m_width, m_height);
  m_u.Resize(m_width / 2, m_height / 2);
  m_v.Resize(m_width / 2, m_height / 2);
  libyuv::ARGBToI420(src, width * platform::graphics::kBytesPerPixel, m_y.bytes.data(), m_y.stride,
                     m_u.bytes.data(), m_u.stride, m_v.bytes.data(), m_v.stride, m_width, m_height);
}

}  // namespace HALVORAN_SCREENCAPTURE
