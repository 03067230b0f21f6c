#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/base/include/Geometry.h"

namespace HALVORAN_SCREENCAPTURE {

/// The I420 form of a share's latest picture. Pictures of one size are converted into the same memory, so a
/// reader keeps no plane beyond the call in which it was lent the buffer. A plane whose size changes is
/// allocated afresh, and holds no more than it needs.
class BufferYUV {
 public:
  /// Converts packed rows of blue, green, red and alpha bytes. An odd last column or row is left out.
  void TranslateARGB(int width, int height, const uint8_t* src);
  /// The same for a picture that differs from the last one only in the `changed` parts, which are all that
  /// it converts, unless the size is another.
  void TranslateARGB(int width, int height, const uint8_t* src, std::span<const platform::Rect> changed);

  int GetWidth() const { return m_width; }
  int GetHeight() const { return m_height; }

  /// Multiples of four.
  int GetStrideY() const { return m_y.stride; }
  int GetStrideU() const { return m_u.stride; }
  int GetStrideV() const { return m_v.stride; }

  const uint8_t* GetBufferY() const { return m_y.bytes.data(); }
  const uint8_t* GetBufferU() const { return m_u.bytes.data(); }
  const uint8_t* GetBufferV() const { return m_v.bytes.data(); }

 private:
  struct Plane {
    void Resize(int width, int height);

    int stride = 0;
    std::vector<uint8_t> bytes;
  };

  platform::Size m_source;  ///< Of the last picture, odd sides and all.
  int m_width = 0;
  int m_height = 0;
  Plane m_y;
  Plane m_u;
  Plane m_v;
};

}  // namespace HALVORAN_SCREENCAPTURE
