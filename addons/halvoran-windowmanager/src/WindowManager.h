#pragma once

#include <memory>

#include "addons/halvoran-windowmanager/src/ILocalWindowModule.h"

namespace HALVORAN_WINDOWMANAGER {

/// The addon's one entry to the window module, whose operations it passes on. JavaScript thread only.
class WindowManager {
 public:
  WindowManager();

  ErrorCode setWinKiosk(WindowHandle handle);
  ErrorCode setWinTopOnFullscreen(std::span<const char> buffer);
  ErrorCode cancelWinKiosk(WindowHandle handle);
  ErrorCode cancelWinTopOnFullscreen(std::span<const char> buffer);
  void SetWinTool(WindowHandle handle);
  void ShowCursor(bool show);
  ErrorCode SetWindowOwner(WindowHandle handle, uint64_t ownerWindowNumber);
  ErrorCode CancelWindowOwner(WindowHandle handle);
  void Tick();

 private:
  const std::unique_ptr<ILocalWindowModule> m_module;
};

}  // namespace HALVORAN_WINDOWMANAGER
