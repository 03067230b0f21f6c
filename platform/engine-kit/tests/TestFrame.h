/*
 * Builds a small video frame in memory for tests and flattens any such frame into bare samples for
 * comparison. The constructor fills three padded planes and then points `data` into them, so the
 * frame is valid only as long as its TestFrame. SamplesOf skips the padding, which lets frames
 * with different strides compare equal when their pictures match.
 */
#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine-kit/include/VireoTypes.h"

namespace platform::engine_kit {

/// An I420 frame with padded rows, whose samples depend on their place and on a seed.
class TestFrame {
 public:
  TestFrame(int32_t width, int32_t height, int seed = 0) {
    // Rounds up, so that an odd edge keeps its chroma: a width of 5 gives 3 chroma samples.
    const int32_t chromaWidth = (width + 1) / 2;
    const int32_t chromaHeight = (height + 1) / 2;
    // The three planes get different padding (5, 3 and 1), so code that mixes up their strides
    // reads wrong samples.
    m_y = Plane(width + 5, height, seed);
    m_u = Plane(chromaWidth + 3, chromaHeight, seed + 50);
    m_v = Plane(chromaWidth + 1, chromaHeight, seed + 100);
    data = {.timestampMs = static_cast<uint64_t>(seed),
            .width = width,
            .height = height,
            .yStride = width + 5,
            .uStride = chromaWidth + 3,
            .vStride = chromaWidth + 1,
            .yBuffer = m_y.data(),
            .uBuffer = m_u.data(),
            .vBuffer = m_v.data()};
  }
  // `data` points into this object's own vectors, and a copy would still point at the original's.
  TestFrame(const TestFrame&) = delete;

  uint8_t* Luma() { return m_y.data(); }

  VireoVideoFrameData data;

 private:
  static std::vector<uint8_t> Plane(int32_t stride, int32_t rows, int seed) {
    std::vector<uint8_t> plane;
    for (int row = 0; row < rows; ++row) {
      // The padding continues the pattern instead of being zero. The cast wraps values past 255
      // back to 0.
      for (int x = 0; x < stride; ++x) plane.push_back(static_cast<uint8_t>(seed + x + 7 * row));
    }
    return plane;
  }

  std::vector<uint8_t> m_y;
  std::vector<uint8_t> m_u;
  std::vector<uint8_t> m_v;
};

/// The samples of the three planes, without the padding.
inline std::vector<uint8_t> SamplesOf(const VireoVideoFrameData& frame) {
  std::vector<uint8_t> samples;
  const auto append = [&](const uint8_t* row, int32_t stride, int32_t width, int32_t height) {
    for (; height > 0; --height, row += stride) samples.insert(samples.end(), row, row + width);
  };
  append(frame.yBuffer, frame.yStride, frame.width, frame.height);
  append(frame.uBuffer, frame.uStride, (frame.width + 1) / 2, (frame.height + 1) / 2);
  append(frame.vBuffer, frame.vStride, (frame.width + 1) / 2, (frame.height + 1) / 2);
  return samples;
}

}  // namespace platform::engine_kit
