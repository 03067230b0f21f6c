#pragma once

#include <vector>

#include "addons/halvoran-vireo/src/Records.h"
#include "libs/halvoran-screencapture/src/ScreenCapture.h"

namespace HALVORAN_VIREO {

/// The capture module's rules for what JavaScript wants left out; none for a request that names no window.
/// A process gets one rule per title, and one for all its windows outside the normal layer, such as menus.
/// Equal requests give equal rules, which is how a removal finds what was added.
std::vector<HALVORAN_SCREENCAPTURE::ScreenCapture::IgnoredWindow> IgnoreRulesFor(
    const ShareIgnoredWindow& window);

}  // namespace HALVORAN_VIREO
