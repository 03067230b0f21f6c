#pragma once

#include <memory>
#include <optional>

#include "addons/halvoran-remotewindowmanager/src/WindowInfo.h"
#include "platform/desktop/include/Accessibility.h"

/// Finds, describes and observes the windows of other applications. JavaScript thread only.
namespace HALVORAN_REMOTEWINDOWMANAGER::AccessibilityUtil {

using Element = platform::desktop::WindowDescription;
using Observer = platform::desktop::WindowWatcher;

/// Both parts are empty when the window was not found.
struct AccessibilityInfo {
  std::unique_ptr<Observer> observer;
  std::optional<Element> element;
};

/// Warns when this process may not observe others.
void CheckAccessibility();

/// Looks for the window among those of the process. Notifications arrive until the observer is destroyed.
AccessibilityInfo AddWindowObserver(uint32_t windowId, uint64_t pid, Observer::Callback callback);

/// Also writes the description to the log.
WindowInfo GetWindowInfo(const Element& element);

}  // namespace HALVORAN_REMOTEWINDOWMANAGER::AccessibilityUtil
