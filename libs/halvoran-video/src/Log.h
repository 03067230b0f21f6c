/*
 * Gives the library's sources one compile-time logger handle to share.
 */
#pragma once

#include "libs/halvoran-log/src/Logger.h"

namespace HALVORAN_VIDEO {

inline constexpr HALVORAN_LOG::Logger kLog{"VIDEO"};

}  // namespace HALVORAN_VIDEO
