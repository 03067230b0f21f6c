#pragma once

#include "addons/halvoran-remotewindowmanager/src/Interfaces.h"

namespace HALVORAN_REMOTEWINDOWMANAGER {

class WindowMoudleMac final : public IRemoteWindowMoudle {
 public:
  /// Offers no window: leaves the list as it is.
  void GetWindowList(std::vector<uint64_t>& windowIds) override;
  WindowRect GetWindowRect(uint64_t windowId) override;

  /// Always false.
  bool IsWindowFullScreen(uint64_t windowId) override;
  bool ActiveWindow(uint64_t windowId) override;

  /// Only logs: another application's window keeps its mouse events.
  void SetIgnoreMouseEvents(uint64_t windowId, bool ignore) override;
};

}  // namespace HALVORAN_REMOTEWINDOWMANAGER
