#pragma once

#include <string_view>

#include "platform/graphics/include/Image.h"

namespace HALVORAN_WIDGET {

/// Reads an image from the folder "res" beside the addon; null, after a log line, when it cannot.
platform::graphics::Image ImageWithName(std::string_view fileName);

}  // namespace HALVORAN_WIDGET
