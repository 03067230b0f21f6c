#pragma once

#include <cstdint>
#include <vector>

#include "platform/graphics/include/Image.h"

namespace platform::graphics {

/// The bytes of a PNG file that shows `pixels`; none when it cannot be made.
std::vector<uint8_t> EncodePng(const PixelView& pixels);

}  // namespace platform::graphics
