#include "addons/halvoran-remotewindowmanager/src/MouseTrackerMac.h"

#include <utility>

#include "platform/main-queue/include/MainQueue.h"

namespace HALVORAN_REMOTEWINDOWMANAGER {
namespace {

using platform::desktop::MouseAction;

/// Shared by all trackers: only one position of the whole process is ever the first.
constinit bool hasSeenPosition = false;

bool IsTracked(MouseAction action) {
  using enum MouseAction;
  return action != kRightDragged && action != kOtherDown && action != kOtherUp && action != kOtherDragged;
}

}  // namespace

void MouseTrackerMac::Start(const WindowRect& rect, Callback callback) {
  platform::main_queue::RequireMainThread();
  if (m_monitor) return;
  SetCallback(std::move(callback));
  UpdateWidowRect(rect);
  m_monitor.emplace([this](MouseAction action, platform::Point location) {
    if (IsTracked(action)) onMousePosChanged(location.x, location.y, !std::exchange(hasSeenPosition, true));
  });
}

}  // namespace HALVORAN_REMOTEWINDOWMANAGER
