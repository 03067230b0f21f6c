#pragma once

#include "addons/halvoran-remotewindowmanager/src/Interfaces.h"

namespace HALVORAN_REMOTEWINDOWMANAGER {

/// Leaves the cursor alone: over another application's window, it is that application's.
class CursorManagerMac final : public ICursorManager {
 public:
  void ShowCursor() override {}
  void HideCursor() override {}
};

}  // namespace HALVORAN_REMOTEWINDOWMANAGER
