#pragma once

#include "libs/halvoran-log/src/Logger.h"

namespace HALVORAN_DIAGNOSE {

inline constexpr HALVORAN_LOG::Logger kLog{"DIAGNOSE"};

}  // namespace HALVORAN_DIAGNOSE
