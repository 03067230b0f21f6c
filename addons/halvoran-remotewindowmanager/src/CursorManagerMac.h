#pragma once

#include "addons/halvoran-remotewindowmanager/src/Interfaces.h"
#include "platform/main-queue/include/MainQueue.h"

namespace HALVORAN_REMOTEWINDOWMANAGER {

/// Leaves the cursor alone: over another application's window, it is that application's.
class CursorManagerMac final : public ICursorManager {
 public:
  void ShowCursor() override { platform::main_queue::RequireMainThread(); }
  void HideCursor() override { platform::main_queue::RequireMainThread(); }
};

}  // namespace HALVORAN_REMOTEWINDOWMANAGER
