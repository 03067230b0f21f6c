#pragma once

#include <optional>

#include "addons/halvoran-remotewindowmanager/src/MouseTracker.h"
#include "platform/desktop/include/MouseMonitor.h"
#include "platform/main-queue/include/MainQueue.h"

namespace HALVORAN_REMOTEWINDOWMANAGER {

/// Feeds a tracker with every move, left drag, scroll, and left or right click.
class MouseTrackerMac final : public MouseTrackerBase {
 public:
  /// Does nothing while it runs.
  void Start(const WindowRect& rect, Callback callback) override;
  void Stop() override {
    platform::main_queue::RequireMainThread();
    m_monitor.reset();
  }

 private:
  std::optional<platform::desktop::MouseMonitor> m_monitor;
};

}  // namespace HALVORAN_REMOTEWINDOWMANAGER
