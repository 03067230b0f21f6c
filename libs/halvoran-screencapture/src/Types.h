#pragma once

#include "platform/desktop/include/Windows.h"
#include "platform/graphics/include/Image.h"

namespace HALVORAN_SCREENCAPTURE {

using platform::Rect;
using platform::Size;
using platform::desktop::DisplayId;
using platform::desktop::WindowDescription;
using platform::desktop::WindowId;
using platform::graphics::Image;
using platform::graphics::PixelView;

}  // namespace HALVORAN_SCREENCAPTURE
