#pragma once

namespace platform::graphics {

/// Each part runs from 0 to 1. Not premultiplied.
struct Color {
  double red = 0;
  double green = 0;
  double blue = 0;
  double alpha = 1;

  static constexpr Color FromBytes(int red, int green, int blue, double alpha = 1) {
    return {red / 255.0, green / 255.0, blue / 255.0, alpha};
  }
};

}  // namespace platform::graphics
