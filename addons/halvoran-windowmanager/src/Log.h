/*
 * Defines the one constexpr logger that the window manager's methods open their scopes on.
 */
#pragma once

#include "libs/halvoran-log/src/Logger.h"

namespace HALVORAN_WINDOWMANAGER {

inline constexpr HALVORAN_LOG::Logger kLog{"WINDOWMANAGER"};

}  // namespace HALVORAN_WINDOWMANAGER
