#pragma once

#include "libs/halvoran-log/src/Logger.h"

namespace HALVORAN_POWER {

inline constexpr HALVORAN_LOG::Logger kLog{"HALVORAN_POWER"};

}  // namespace HALVORAN_POWER
