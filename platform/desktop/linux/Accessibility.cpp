#include "platform/desktop/include/Accessibility.h"

#include <algorithm>

#include "platform/desktop/linux/Connection.h"

namespace platform::desktop {

bool IsProcessTrusted() { return Connection::Shared() != nullptr; }

WindowId FocusedWindow() {
  const auto x = Connection::Shared();
  return x ? x->GetProperty(x->Root(), x->GetAtoms().netActiveWindow).Word().value_or(0) : 0;
}

bool ActivateApplication(int32_t pid) {
  auto windows = ListWindows().value_or(std::vector<WindowDescription>());
  std::erase_if(windows, [pid](const auto& window) { return window.pid != pid || !window.isManaged; });
  // Rather a window on this desktop than one on another, and rather that than a minimised one.
  const auto best = std::ranges::min_element(windows, {}, &WindowDescription::presence);
  return best != windows.end() && ActivateWindow(best->id);
}

}  // namespace platform::desktop
