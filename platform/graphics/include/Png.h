#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/graphics/include/Image.h"

namespace platform::graphics {

/// The bytes of a PNG file that shows `pixels`; none when it cannot be made.
std::vector<uint8_t> EncodePng(const PixelView& pixels);

/// Null when the file cannot be read or is no PNG file.
Image LoadPng(const std::string& path);

}  // namespace platform::graphics
