#include "addons/halvoran-remotewindowmanager/src/WindowMoudleMac.h"

#include "addons/halvoran-remotewindowmanager/src/Log.h"
#include "addons/halvoran-remotewindowmanager/src/WindowInfo.h"
#include "platform/desktop/include/Accessibility.h"
#include "platform/desktop/include/Windows.h"
#include "platform/main-queue/include/MainQueue.h"

namespace HALVORAN_REMOTEWINDOWMANAGER {
namespace {

/// Fills only the pid and the rectangle.
WindowInfo getWindowInfo(uint32_t windowId) {
  const auto scope = kLog.Scope();
  const auto window = platform::desktop::DescribeWindow(windowId);
  if (!window) {
    kLog.Error("CGWindowListCreateDescriptionFromArray fail, winId:{}", windowId);
    return {};
  }
  const platform::Rect& bounds = window->bounds;
  kLog.Debug("windowId:{} rect:[{} {} {} {}]", windowId, bounds.x, bounds.y, bounds.width, bounds.height);
  kLog.Debug("windowId:{} pid:{}", windowId, window->pid);
  return {.pid = window->pid, .rect = ToWindowRect(bounds)};
}

}  // namespace

void WindowMoudleMac::GetWindowList(std::vector<uint64_t>& /*windowIds*/) {
  platform::main_queue::RequireMainThread();
  const auto scope = kLog.Scope();
}

WindowRect WindowMoudleMac::GetWindowRect(uint64_t windowId) {
  platform::main_queue::RequireMainThread();
  const auto scope = kLog.Scope();
  return getWindowInfo(static_cast<uint32_t>(windowId)).rect;
}

bool WindowMoudleMac::IsWindowFullScreen(uint64_t /*windowId*/) {
  platform::main_queue::RequireMainThread();
  const auto scope = kLog.Scope();
  return false;
}

bool WindowMoudleMac::ActiveWindow(uint64_t windowId) {
  platform::main_queue::RequireMainThread();
  const auto scope = kLog.Scope();
  const int32_t pid = getWindowInfo(static_cast<uint32_t>(windowId)).pid;
  if (pid < 0) {
    kLog.Error("runningApplicationWithProcessIdentifier fail");
    return false;
  }
  const bool activated = platform::desktop::ActivateApplication(pid);
  if (!activated) kLog.Warning("active app window fail:{}", windowId);
  return activated;
}

void WindowMoudleMac::SetIgnoreMouseEvents(uint64_t /*windowId*/, bool /*ignore*/) {
  platform::main_queue::RequireMainThread();
  const auto scope = kLog.Scope();
}

}  // namespace HALVORAN_REMOTEWINDOWMANAGER
