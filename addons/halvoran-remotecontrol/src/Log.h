#pragma once

#include "libs/halvoran-log/src/Logger.h"

namespace HALVORAN_REMOTECONTROL {

inline constexpr HALVORAN_LOG::Logger kLog{"RemoteControl"};

}  // namespace HALVORAN_REMOTECONTROL
