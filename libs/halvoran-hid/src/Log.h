#pragma once

#include "libs/halvoran-log/src/Logger.h"

namespace HALVORAN_HID {

inline constexpr HALVORAN_LOG::Logger kLog{"HID"};

}  // namespace HALVORAN_HID
