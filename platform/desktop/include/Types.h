// Positions are global, in points, with y growing downwards. On X11 a point is a pixel and the
// origin is the top-left corner of the box around all displays.
#pragma once

#include <cstdint>

#include "platform/base/include/Geometry.h"

namespace platform::desktop {

/// A window number; 0 names no window.
using WindowId = uint32_t;

/// Names a display for as long as the window server runs; 0 names no display.
using DisplayId = uint32_t;

}  // namespace platform::desktop
