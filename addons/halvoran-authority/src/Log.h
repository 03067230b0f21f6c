#pragma once

#include "libs/halvoran-log/src/Logger.h"

namespace HALVORAN_AUTHORITY {

inline constexpr HALVORAN_LOG::Logger kLog{"HALVORAN_AUTHORITY"};

}  // namespace HALVORAN_AUTHORITY
