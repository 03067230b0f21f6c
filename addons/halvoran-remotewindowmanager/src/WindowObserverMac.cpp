#include "addons/halvoran-remotewindowmanager/src/WindowObserverMac.h"

#include "addons/halvoran-remotewindowmanager/src/Log.h"
#include "addons/halvoran-remotewindowmanager/src/NotifierProxy.h"

namespace HALVORAN_REMOTEWINDOWMANAGER {
namespace {

using AccessibilityUtil::GetWindowInfo;
using platform::desktop::WindowNotification;

const char* NameOf(WindowNotification notification) {
  switch (notification) {
    using enum WindowNotification;
    case kMoved: return "AXMoved";
    case kResized: return "AXResized";
    case kDestroyed: return "AXUIElementDestroyed";
    case kMiniaturized: return "AXWindowMiniaturized";
    case kDeminiaturized: return "AXWindowDeminiaturized";
    case kCreated: return "AXCreated";
    case kFocusedWindowChanged: return "AXFocusedWindowChanged";
    case kApplicationActivated: return "AXApplicationActivated";
    case kApplicationDeactivated: return "AXApplicationDeactivated";
  }
  return "";
}

void OnApplicationActive(uint64_t focusedWindowId, bool active) {
  kLog.Debug("process info: focused {}", focusedWindowId);
  if (active) {
    kLog.Debug("window changed notify,get focus:{}", focusedWindowId);
  } else {
    kLog.Debug("window changed notify,lose focus:{}", focusedWindowId);
  }
  NotifierProxy::OnWindowActivedChanged(focusedWindowId, active);
}

}  // namespace

void WindowObserverMac::Start(uint64_t windowId, uint64_t pid) {
  AccessibilityUtil::CheckAccessibility();
  auto [observer, element] =
      AccessibilityUtil::AddWindowObserver(static_cast<uint32_t>(windowId), pid, OnWindowChanged);
  m_observer = std::move(observer);
  NotifierProxy::OnWindowActivedChanged(windowId, element && GetWindowInfo(*element).focused);
}

void WindowObserverMac::Stop() { m_observer.reset(); }

void WindowObserverMac::OnWindowChanged(WindowNotification notification,
                                        const AccessibilityUtil::Element& element) {
  using enum WindowNotification;
  kLog.Debug("window changed notify:{}", NameOf(notification));
  if (notification == kApplicationActivated || notification == kApplicationDeactivated) {
    return OnApplicationActive(element.id, notification == kApplicationActivated);
  }

  const NotifierProxy& notifier = NotifierProxy::GetInstance();
  const WindowInfo info = GetWindowInfo(element);
  switch (notification) {
    case kMoved:
    case kResized: return notifier.OnWindowRectChanged(info.windowId, info.rect);
    case kDestroyed: return NotifierProxy::OnWindowStatusChanged(info.windowId, WindowStatus::kDestroyed);
    case kMiniaturized: return NotifierProxy::OnWindowStatusChanged(info.windowId, WindowStatus::kMinimized);
    case kDeminiaturized: return NotifierProxy::OnWindowStatusChanged(info.windowId, WindowStatus::kRestored);
    case kCreated: return notifier.OnWindowObserverCreate(info.windowId, info.pid);
    case kFocusedWindowChanged:
      kLog.Debug("window changed notify,focus changed:{} {} {}", info.windowId, info.title, info.focused);
      return NotifierProxy::OnWindowActivedChanged(info.windowId, info.focused);
    default: return;
  }
}

}  // namespace HALVORAN_REMOTEWINDOWMANAGER
