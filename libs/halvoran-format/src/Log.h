/*
 * Holds the logger "FORMAT" that the WAV reader and writer share.
 */
#pragma once

#include "libs/halvoran-log/src/Logger.h"

namespace HALVORAN_FORMAT {

inline constexpr HALVORAN_LOG::Logger kLog{"FORMAT"};

}  // namespace HALVORAN_FORMAT
