/*
 * Gives the addon's sources one shared logger, constructed with "DEVICE".
 */
#pragma once

#include "libs/halvoran-log/src/Logger.h"

namespace HALVORAN_DEVICEMANAGER {

inline constexpr HALVORAN_LOG::Logger kLog{"DEVICE"};

}  // namespace HALVORAN_DEVICEMANAGER
