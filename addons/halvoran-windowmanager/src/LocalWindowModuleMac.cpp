#include "addons/halvoran-windowmanager/src/LocalWindowModuleMac.h"

#include <utility>

#include "addons/halvoran-windowmanager/src/Log.h"
#include "platform/desktop/include/Displays.h"
#include "platform/desktop/include/WindowStyling.h"
#include "platform/desktop/include/Windows.h"
#include "platform/main-queue/include/MainQueue.h"

namespace HALVORAN_WINDOWMANAGER {
namespace {

namespace desktop = platform::desktop;
using platform::Rect;

// How the log spells a window's style mask and collection behaviour.
constexpr unsigned kNonactivatingPanel = 0x80;
constexpr unsigned kCanJoinAllSpaces = 0x1;
constexpr unsigned kFullScreenAuxiliary = 0x100;

void LogStyle(std::string_view when, bool isPanel, bool isOnAllDesktops) {
  kLog.Info("{} win styleMask:{}, collectionBehavior:{}", when, isPanel ? kNonactivatingPanel : 0,
            (isPanel ? kFullScreenAuxiliary : 0) | (isOnAllDesktops ? kCanJoinAllSpaces : 0));
}

std::optional<desktop::WindowDescription> WindowOf(WindowHandle handle) {
  if (!std::in_range<desktop::WindowId>(handle)) return std::nullopt;
  return desktop::DescribeWindow(static_cast<desktop::WindowId>(handle));
}

/// The bounds of the display that holds most of `window`; empty when it is on none.
Rect ScreenOf(const Rect& window) {
  const auto shareOf = [&](const Rect& screen) { return screen.Intersection(window).GetSize().Area(); };
  Rect best;
  for (const auto& display : desktop::ListDisplays().value_or(std::vector<desktop::Display>())) {
    if (shareOf(display.bounds) > shareOf(best)) best = display.bounds;
  }
  return best;
}

/// The result of a kiosk function, all of whose changes have been made by now.
ErrorCode CheckTitle(std::string_view operation, const desktop::WindowDescription& window) {
  if (!window.title) {
    kLog.Warning("LocalWindowModuleMac::{}() occur title equal to nullptr and return Failure", operation);
    return ErrorCode::kFailure;
  }
  kLog.Info("LocalWindowModuleMac::{}() The window title is {} and return Success", operation, *window.title);
  return ErrorCode::kSuccess;
}

}  // namespace

ErrorCode LocalWindowModuleMac::setWinKiosk(WindowHandle handle) {
  platform::main_queue::RequireMainThread();
  const auto scope = kLog.Scope();
  const auto window = WindowOf(handle);
  if (!window) {
    kLog.Warning("LocalWindowModuleMac::setWinKiosk() occur win equal to nullptr and return Failure");
    return ErrorCode::kFailure;
  }
  SetRaised(window->id, true);
  const Rect screen = ScreenOf(window->bounds);
  kLog.Info("LocalWindowModuleMac Get screen size, height is {}, width is {}", screen.height, screen.width);
  desktop::HideWindowButtons(window->id);
  // The frame comes first, because it is the one that the window keeps after full screen.
  desktop::SetWindowFrame(window->id, screen);
  desktop::SetFullScreen(window->id, true);
  return CheckTitle("setWinKiosk", *window);
}

ErrorCode LocalWindowModuleMac::cancelWinKiosk(WindowHandle handle) {
  platform::main_queue::RequireMainThread();
  const auto scope = kLog.Scope();
  const auto window = WindowOf(handle);
  if (!window) {
    kLog.Warning("LocalWindowModuleMac::cancelWinKiosk occur win equal to nullptr and return: Failure");
    return ErrorCode::kFailure;
  }
  SetRaised(window->id, false);
  desktop::SetFullScreen(window->id, false);
  return CheckTitle("cancelWinKiosk", *window);
}

void LocalWindowModuleMac::SetRaised(WindowId window, bool raised) {
  const auto panel = m_panels.find(window);
  if (panel != m_panels.end()) panel->second.isRaised = raised;
  desktop::SetKeptAbove(window, raised || panel != m_panels.end());
}

ErrorCode LocalWindowModuleMac::setWinTopOnFullscreen(std::span<const char> buffer) {
  platform::main_queue::RequireMainThread();
  const auto scope = kLog.Scope();
  return SetTopOnFullscreen("setWinTopOnFullscreen", buffer, true);
}

ErrorCode LocalWindowModuleMac::cancelWinTopOnFullscreen(std::span<const char> buffer) {
  platform::main_queue::RequireMainThread();
  const auto scope = kLog.Scope();
  return SetTopOnFullscreen("cancelWinTopOnFullscreen", buffer, false);
}

ErrorCode LocalWindowModuleMac::SetTopOnFullscreen(std::string_view operation, std::span<const char> buffer,
                                                   bool onTop) {
  const auto handle = ReadHandle(buffer);
  if (!handle) {
    kLog.Warning("LocalWindowModuleMac::{}()  occur bufPtr equal to nullptr and  return: Failure", operation);
    return ErrorCode::kNoHandle;
  }
  if (*handle == 0) {
    kLog.Warning("LocalWindowModuleMac::{}()  occur contentViewPtr equal to nullptr and return Failure",
                 operation);
    return ErrorCode::kNoHandle;
  }
  std::erase_if(m_panels, [](const auto& panel) { return !desktop::DescribeWindow(panel.first); });
  const auto window = WindowOf(*handle);
  if (!window) {
    kLog.Warning("LocalWindowModuleMac::{}()  occur win equal to nullptr and  return: Failure", operation);
    return ErrorCode::kNoWindow;
  }

  LogStyle("before", m_panels.contains(window->id), desktop::IsOnAllDesktops(window->id));
  if (onTop) {
    MakePanel(window->id);
  } else {
    UnmakePanel(window->id);
  }
  LogStyle("after", onTop, onTop);
  if (onTop) kLog.Info("LocalWindowModuleMac::setWinTopOnFullscreen() return: Success");
  return ErrorCode::kSuccess;
}

void LocalWindowModuleMac::MakePanel(WindowId window) {
  Panel& panel = m_panels.try_emplace(window, Panel{desktop::IsKeptAbove(window)}).first->second;
  desktop::SetKeptAbove(window, true);
  desktop::SetOnAllDesktops(window, true);
  panel.companion.reset();
  panel.companion = desktop::FullScreenCompanion::Create(window);
}

void LocalWindowModuleMac::UnmakePanel(WindowId window) {
  const auto panel = m_panels.find(window);
  if (panel != m_panels.end() || desktop::IsOnAllDesktops(window)) desktop::SetOnAllDesktops(window, false);
  if (panel == m_panels.end()) return;
  desktop::SetKeptAbove(window, panel->second.isRaised);
  m_panels.erase(panel);
}

void LocalWindowModuleMac::SetWinTool(WindowHandle /*handle*/) {
  platform::main_queue::RequireMainThread();
  const auto scope = kLog.Scope();
}

void LocalWindowModuleMac::ShowCursor(bool show) {
  platform::main_queue::RequireMainThread();
  const auto scope = kLog.Scope();
  desktop::SetCursorVisible(show);
}

ErrorCode LocalWindowModuleMac::SetWindowOwner(WindowHandle handle, uint64_t ownerWindowNumber) {
  platform::main_queue::RequireMainThread();
  const auto scope = kLog.Scope();
  kLog.Debug("window:{}", ownerWindowNumber);
  if (handle == 0) return ErrorCode::kNoHandle;
  const auto window = WindowOf(handle);
  if (!window) return ErrorCode::kNoWindow;

  m_owners[handle] = {static_cast<int32_t>(window->id), static_cast<int32_t>(ownerWindowNumber)};
  if (std::in_range<WindowId>(ownerWindowNumber)) {
    desktop::OrderWindowAbove(window->id, static_cast<WindowId>(ownerWindowNumber));
  }
  return ErrorCode::kSuccess;
}

ErrorCode LocalWindowModuleMac::CancelWindowOwner(WindowHandle handle) {
  platform::main_queue::RequireMainThread();
  const auto scope = kLog.Scope();
  if (handle == 0) return ErrorCode::kNoHandle;
  m_owners.erase(handle);
  return ErrorCode::kSuccess;
}

void LocalWindowModuleMac::Tick() {
  platform::main_queue::RequireMainThread();
  const auto scope = kLog.Scope();
}

}  // namespace HALVORAN_WINDOWMANAGER
