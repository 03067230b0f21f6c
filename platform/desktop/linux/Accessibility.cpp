#include "platform/desktop/include/Accessibility.h"

#include <algorithm>

#include "platform/desktop/linux/Connection.h"

namespace platform::desktop {

bool IsProcessTrusted() { return Connection::Shared() != nullptr; }

std::optional<WindowId> FocusedWindow() {
  const auto x = Connection::Shared();
  if (!x) return std::nullopt;
  const Atoms& atoms = x->GetAtoms();
  PendingProperty check = x->AskProperty(x->Root(), atoms.netSupportingWmCheck, 1);
  PendingProperty active = x->AskProperty(x->Root(), atoms.netActiveWindow, 1);
  // A window manager that has gone leaves its properties on the root behind, though not the window that it
  // names there and that names itself.
  const auto manager = Property(check.Get()).Word();
  if (!manager || x->GetProperty(*manager, atoms.netSupportingWmCheck, 1).Word() != manager) {
    return std::nullopt;
  }
  return Property(active.Get()).Word().value_or(0);
}

bool ActivateApplication(int32_t pid) {
  auto windows = ListWindows().value_or(std::vector<WindowDescription>());
  std::erase_if(windows, [pid](const auto& window) { return window.pid != pid || !window.isManaged; });
  // Rather a window on this desktop than one on another, and rather that than a minimised one.
  const auto best = std::ranges::min_element(windows, {}, &WindowDescription::presence);
  return best != windows.end() && ActivateWindow(best->id);
}

}  // namespace platform::desktop
