/*
 * Gives the library's code one shared logger under one tag.
 */
#pragma once

#include "libs/halvoran-log/src/Logger.h"

namespace HALVORAN_AUDIOCAPTURER {

inline constexpr HALVORAN_LOG::Logger kLog{"AudioCapturer"};

}  // namespace HALVORAN_AUDIOCAPTURER
