#pragma once

#include "libs/halvoran-log/src/Logger.h"

namespace HALVORAN_CAPTURECARD {

inline constexpr HALVORAN_LOG::Logger kLog{"CAPTURECARD"};

}  // namespace HALVORAN_CAPTURECARD
