// The permission to watch and steer other applications.
#pragma once

#include "addons/halvoran-authority/src/AuthStatus.h"

namespace HALVORAN_AUTHORITY::Authority {

AuthStatus getAccessibilityAuthorizationStatus();

/// X11 has no prompt to show, so this only logs how things stand.
void openAccessibilityAuthorization();

}  // namespace HALVORAN_AUTHORITY::Authority
