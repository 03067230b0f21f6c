#pragma once

#include "addons/halvoran-remotewindowmanager/src/Interfaces.h"

namespace HALVORAN_REMOTEWINDOWMANAGER {

class DesktopModuleMac final : public IDesktopMoudle {
 public:
  WindowRect GetDesktopRect(uint64_t displayId) override;
};

}  // namespace HALVORAN_REMOTEWINDOWMANAGER
