/*
 * Gives the library's sources one shared logger constant and a short name for the throttle.
 */
#pragma once

#include "libs/halvoran-log/src/Logger.h"
#include "libs/halvoran-log/src/Throttle.h"

namespace HALVORAN_SCREENCAPTURE {

inline constexpr HALVORAN_LOG::Logger kLog{"ScreenCapture"};

using HALVORAN_LOG::Throttle;

}  // namespace HALVORAN_SCREENCAPTURE
