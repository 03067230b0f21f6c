#include "addons/halvoran-remotewindowmanager/src/AccessibilityUtil.h"

#include <algorithm>
#include <vector>

#include "addons/halvoran-remotewindowmanager/src/Log.h"
#include "platform/main-queue/include/MainQueue.h"

namespace HALVORAN_REMOTEWINDOWMANAGER::AccessibilityUtil {
namespace {

namespace desktop = platform::desktop;

constexpr size_t kMaxWindows = 100;

// The accessibility errors that the log gives for what cannot be read.
constexpr int kCannotComplete = -25204;  ///< Nobody answers: no window server, or no window manager.
constexpr int kNoValue = -25212;         ///< There is nothing to read.

std::vector<Element> GetAllWindows(uint64_t pid) {
  std::vector<Element> windows = desktop::ListWindows().value_or(std::vector<Element>());
  std::erase_if(windows, [pid](const Element& window) { return static_cast<uint64_t>(window.pid) != pid; });
  windows.resize(std::min(windows.size(), kMaxWindows));
  return windows;
}

/// Whether the element is the window that has the keyboard focus.
bool IsFocused(const Element& element) {
  const auto focused = desktop::FocusedWindow();
  if (!focused) {
    kLog.Warning("get focused application failed,code: {}", kCannotComplete);
    return false;
  }
  if (*focused == 0) {
    kLog.Warning("get focused window failed,code: {}", kNoValue);
    return false;
  }
  return element.id != 0 && *focused == element.id;
}

}  // namespace

void CheckAccessibility() {
  platform::main_queue::RequireMainThread();
  if (!desktop::IsProcessTrusted()) kLog.Warning("accessibilityTrust: {}", false);
}

AccessibilityInfo AddWindowObserver(uint32_t windowId, uint64_t pid, Observer::Callback callback) {
  platform::main_queue::RequireMainThread();
  AccessibilityInfo result;
  for (const Element& window : GetAllWindows(pid)) {
    if (GetWindowInfo(window).windowId == windowId) result.element = window;
  }
  if (result.element) {
    result.observer = Observer::Create(*result.element, std::move(callback));
    if (!result.observer) kLog.Warning("create observer error:{}", kCannotComplete);
  }
  return result;
}

WindowInfo GetWindowInfo(const Element& element) {
  platform::main_queue::RequireMainThread();
  // Neither the window nor the server may know who made it.
  if (element.pid < 0) kLog.Warning("AXUIElementGetPid failed,{}", kNoValue);
  if (!element.title) kLog.Warning("get property [{}] failed,error:{}", "AXTitle", kNoValue);
  WindowInfo info{
      .windowId = element.id,
      .pid = element.pid < 0 ? -1 : element.pid,
      .role = "AXWindow",
      .subRole = element.layer == desktop::kNormalLayer ? "AXStandardWindow" : "AXFloatingWindow",
      .title = element.title.value_or("null"),
      .minimized = element.isMinimized,
      .fullScreen = element.isFullScreen,
      .focused = IsFocused(element),
      .rect = ToWindowRect(element.bounds),
  };
  kLog.Info(
      "pid:{}, role:{}, subRole:{}, identifier:{}, title:{}, minimized:{}, fullScreen:{}, focused:{} "
      "rect:[{} {} {} {}]",
      info.pid, info.role, info.subRole, info.windowId, info.title, info.minimized, info.fullScreen,
      info.focused, info.rect.x, info.rect.y, info.rect.width, info.rect.height);
  return info;
}

}  // namespace HALVORAN_REMOTEWINDOWMANAGER::AccessibilityUtil
