#include "addons/halvoran-remotewindowmanager/src/DesktopModuleMac.h"

#include "addons/halvoran-remotewindowmanager/src/Log.h"
#include "addons/halvoran-remotewindowmanager/src/WindowInfo.h"
#include "platform/desktop/include/Displays.h"
#include "platform/main-queue/include/MainQueue.h"

namespace HALVORAN_REMOTEWINDOWMANAGER {

WindowRect DesktopModuleMac::GetDesktopRect(uint64_t displayId) {
  platform::main_queue::RequireMainThread();
  const auto scope = kLog.Scope();
  const auto display = platform::desktop::FindDisplay(static_cast<uint32_t>(displayId));
  const WindowRect rect = display ? ToWindowRect(display->bounds) : WindowRect();
  kLog.Debug("desktop:[{} {} {} {}]", rect.x, rect.y, rect.width, rect.height);
  return rect;
}

}  // namespace HALVORAN_REMOTEWINDOWMANAGER
