#include "addons/halvoran-authority/src/Authority.h"

#include "addons/halvoran-authority/src/Log.h"
#include "platform/desktop/include/Accessibility.h"

namespace HALVORAN_AUTHORITY::Authority {

AuthStatus getAccessibilityAuthorizationStatus() {
  const bool isTrusted = platform::desktop::IsProcessTrusted();
  kLog.Debug("check accessibilityTrust: {}", isTrusted);
  return isTrusted ? AuthStatus::kGranted : AuthStatus::kNoPermission;
}

void openAccessibilityAuthorization() {
  kLog.Debug("accessibilityTrust: {}", platform::desktop::IsProcessTrusted());
}

}  // namespace HALVORAN_AUTHORITY::Authority
