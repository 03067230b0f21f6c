#pragma once

#include "libs/halvoran-log/src/Logger.h"

namespace HALVORAN_VIREO {

inline constexpr HALVORAN_LOG::Logger kLog{"HALVORAN_VIREO"};

/// Takes the engine kit's own lines.
inline constexpr HALVORAN_LOG::Logger kKitLog{"RTCSDK"};

}  // namespace HALVORAN_VIREO
