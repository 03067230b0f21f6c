#include "addons/halvoran-remotewindowmanager/src/WindowObserverMac.h"

#include <algorithm>

#include "addons/halvoran-remotewindowmanager/src/Log.h"
#include "addons/halvoran-remotewindowmanager/src/NotifierProxy.h"
#include "platform/main-queue/include/MainQueue.h"

namespace HALVORAN_REMOTEWINDOWMANAGER {
namespace {

using AccessibilityUtil::GetWindowInfo;
using platform::desktop::WindowNotification;

struct ObservedNotification {
  const char* name;
  int64_t onApplication;  ///< 1 when it concerns the application rather than the window.
  WindowNotification notification;
};

/// What an observer listens to, in the order in which it is told.
constexpr ObservedNotification g_notifications[] = {
    {"AXMoved", 0, WindowNotification::kMoved},
    {"AXResized", 0, WindowNotification::kResized},
    {"AXUIElementDestroyed", 0, WindowNotification::kDestroyed},
    {"AXWindowCreated", 0, WindowNotification::kWindowCreated},
    {"AXWindowMiniaturized", 0, WindowNotification::kMiniaturized},
    {"AXWindowDeminiaturized", 0, WindowNotification::kDeminiaturized},
    {"AXFocusedWindowChanged", 1, WindowNotification::kFocusedWindowChanged},
    {"AXApplicationActivated", 1, WindowNotification::kApplicationActivated},
    {"AXApplicationDeactivated", 1, WindowNotification::kApplicationDeactivated},
    {"AXApplicationHidden", 1, WindowNotification::kApplicationHidden},
    {"AXCreated", 1, WindowNotification::kCreated},
};

const char* NameOf(WindowNotification notification) {
  const auto* const entry =
      std::ranges::find(g_notifications, notification, &ObservedNotification::notification);
  return entry == std::end(g_notifications) ? "" : entry->name;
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
  platform::main_queue::RequireMainThread();
  AccessibilityUtil::CheckAccessibility();
  auto [observer, element] =
      AccessibilityUtil::AddWindowObserver(static_cast<uint32_t>(windowId), pid, OnWindowChanged);
  m_observer = std::move(observer);
  NotifierProxy::OnWindowActivedChanged(windowId, element && GetWindowInfo(*element).focused);
}

void WindowObserverMac::Stop() {
  platform::main_queue::RequireMainThread();
  m_observer.reset();
}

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
    case kApplicationHidden:
      return NotifierProxy::OnWindowStatusChanged(info.windowId, WindowStatus::kDestroyed);
    case kFocusedWindowChanged:
      kLog.Debug("window changed notify,focus changed:{} {} {}", info.windowId, info.title, info.focused);
      return NotifierProxy::OnWindowActivedChanged(info.windowId, info.focused);
    default: return;  // a window that the watched one made is also told of as created
  }
}

}  // namespace HALVORAN_REMOTEWINDOWMANAGER
