#pragma once

#include "addons/halvoran-remotewindowmanager/src/AccessibilityUtil.h"
#include "addons/halvoran-remotewindowmanager/src/Interfaces.h"

namespace HALVORAN_REMOTEWINDOWMANAGER {

/// Passes what happens to one window, and to its application's other windows, on to the `NotifierProxy`.
class WindowObserverMac final : public IWindowObserver {
 public:
  /// Always reports at once whether the window has the focus; one that is not found has not.
  void Start(uint64_t windowId, uint64_t pid) override;
  void Stop() override;

 private:
  /// Static, since a notification may end with its observer being stopped.
  static void OnWindowChanged(platform::desktop::WindowNotification notification,
                              const AccessibilityUtil::Element& element);

  std::unique_ptr<AccessibilityUtil::Observer> m_observer;
};

}  // namespace HALVORAN_REMOTEWINDOWMANAGER
