#pragma once

#include "libs/halvoran-log/src/Logger.h"

namespace HALVORAN_REMOTEWINDOWMANAGER {

inline constexpr HALVORAN_LOG::Logger kLog{"REMOTEWINDOWMANAGER"};

}  // namespace HALVORAN_REMOTEWINDOWMANAGER
