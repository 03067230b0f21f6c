/*
 * Gives all sources of the addon one shared logger.
 */
#pragma once

#include "libs/halvoran-log/src/Logger.h"

namespace HALVORAN_WIDGET {

inline constexpr HALVORAN_LOG::Logger kLog{"WIDGET"};

}  // namespace HALVORAN_WIDGET
