#pragma once

#include <string_view>

#include "libs/halvoran-log/src/Logger.h"

namespace HALVORAN_CAPTURECARD {

// Shared by `kLog` and `PollScope`, so that both write to the same logger.
inline constexpr std::string_view kLogName = "CAPTURECARD";
inline constexpr HALVORAN_LOG::Logger kLog{kLogName};

}  // namespace HALVORAN_CAPTURECARD
