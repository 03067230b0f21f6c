#pragma once

#include <map>
#include <memory>
#include <string_view>

#include "addons/halvoran-windowmanager/src/ILocalWindowModule.h"
#include "platform/desktop/include/FullScreenCompanion.h"

namespace HALVORAN_WINDOWMANAGER {

class LocalWindowModuleMac final : public ILocalWindowModule {
 public:
  ErrorCode setWinKiosk(WindowHandle handle) override;
  ErrorCode setWinTopOnFullscreen(std::span<const char> buffer) override;
  ErrorCode cancelWinKiosk(WindowHandle handle) override;
  ErrorCode cancelWinTopOnFullscreen(std::span<const char> buffer) override;
  void SetWinTool(WindowHandle handle) override;
  void ShowCursor(bool show) override;
  ErrorCode SetWindowOwner(WindowHandle handle, uint64_t ownerWindowNumber) override;
  ErrorCode CancelWindowOwner(WindowHandle handle) override;
  void Tick() override;

 private:
  using WindowId = platform::desktop::WindowId;

  struct OwnerInfo {
    int32_t windowNumber;
    int32_t ownerWindowNumber;
  };

  /// A window that is on top of full-screen ones.
  struct Panel {
    /// A panel is always kept above others. This is whether its level would ask for that anyway.
    bool isRaised;
    std::unique_ptr<platform::desktop::FullScreenCompanion> companion;
  };

  void SetRaised(WindowId window, bool raised);
  ErrorCode SetTopOnFullscreen(std::string_view operation, std::span<const char> buffer, bool onTop);
  void MakePanel(WindowId window);
  void UnmakePanel(WindowId window);

  std::map<WindowHandle, OwnerInfo> m_owners;
  std::map<WindowId, Panel> m_panels;
};

}  // namespace HALVORAN_WINDOWMANAGER
