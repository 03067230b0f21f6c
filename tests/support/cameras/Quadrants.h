#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

namespace support {

struct Yuv {
  int y, u, v;
};

/// Whether a picture is a test camera's. `colourAt(x, y)` is asked for a point near each of the four corners
/// and for four around the centre, which only rows of the right length get right together.
testing::AssertionResult ShowsQuadrants(int width, int height, int grey, auto&& colourAt) {
  constexpr int kTolerance = 3;
  const Yuv colours[2][2] = {{{81, 90, 240}, {145, 54, 34}}, {{41, 240, 110}, {grey, 128, 128}}};
  for (const int y : {0, height * 2 / 5, height * 3 / 5, height - 1}) {
    for (const int x : {0, width * 2 / 5, width * 3 / 5, width - 1}) {
      const Yuv wanted = colours[y > height / 2][x > width / 2];
      const Yuv found = colourAt(x, y);
      if (std::abs(found.y - wanted.y) > kTolerance || std::abs(found.u - wanted.u) > kTolerance ||
          std::abs(found.v - wanted.v) > kTolerance) {
        return testing::AssertionFailure()
               << "YUV " << found.y << ' ' << found.u << ' ' << found.v << " at " << x << ',' << y;
      }
    }
  }
  return testing::AssertionSuccess();
}

/// The same for contiguous I420 planes.
inline testing::AssertionResult I420ShowsQuadrants(const uint8_t* planes, int width, int height, int grey) {
  const int chromaWidth = (width + 1) / 2;
  const int lumaSize = width * height;
  const int chromaSize = chromaWidth * ((height + 1) / 2);
  return ShowsQuadrants(width, height, grey, [&](int x, int y) {
    const int u = lumaSize + y / 2 * chromaWidth + x / 2;
    return Yuv{planes[y * width + x], planes[u], planes[u + chromaSize]};
  });
}

}  // namespace support
