#include "libs/halvoran-screencapture/src/DesktopShare.h"

#include <unordered_map>

#include "libs/halvoran-screencapture/src/DesktopSharePromptWindow.h"
#include "libs/halvoran-screencapture/src/DesktopUtils.h"
#include "libs/halvoran-screencapture/src/IgnoreWindowManager.h"
#include "libs/halvoran-screencapture/src/Log.h"
#include "libs/halvoran-screencapture/src/TaskQueue.h"
#include "platform/desktop/include/Displays.h"
#include "platform/desktop/include/Windows.h"

namespace HALVORAN_SCREENCAPTURE {
namespace {

namespace desktop = platform::desktop;

/// Nothing for a display that has gone.
std::optional<bool> IsInMirrorSet(DisplayId id) {
  const auto display = desktop::FindDisplay(id);
  return display ? std::optional(display->inMirrorSet) : std::nullopt;
}

}  // namespace

DesktopShare::DesktopShare(ScreenShare& share, DisplayId displayID)
    : m_share(share), m_displayID(displayID), m_isMirror(IsInMirrorSet(displayID).value_or(false)) {
  const auto scope = kLog.Scope("DesktopShare::DesktopShare(CGDirectDisplayID)");
}

DesktopShare::~DesktopShare() { const auto scope = kLog.Scope("virtual DesktopShare::~DesktopShare()"); }

void DesktopShare::captureFrame() {
  m_share.publish([this] { return desktopCapture(); }, m_captureRect);
}

Image DesktopShare::desktopCapture() {
  const desktop::DesktopChanges changes = m_capturer.TakeChanges();
  if (changes.isAll || !m_windows || !redescribeWindows(changes.redescribed)) surveyDesktop();
  if (!m_windows) return {};

  const IgnoreWindowManager& ignored = IgnoreWindowManager::GetInstance();
  std::vector<WindowId> shown;
  for (const WindowDescription& window : *m_windows) {
    if (!ignored.IsWindowIgnoredWhenDesktopCapture(window)) shown.push_back(window.id);
  }
  Image image = m_capturer.Capture(m_captureRect, *m_windows, shown);
  if (static Throttle throttle; !image && throttle.Admit()) {
    kLog.Error("CGWindowListCreateImageFromArray return null");
  }
  return image;
}

void DesktopShare::surveyDesktop() {
  m_windows.reset();
  if (!followDisplay()) {
    kLog.Warning("stop share desktop, display is disconnect");
    m_share.Listener().OnStop();
    return;
  }
  m_windows = desktop::ListOnScreenWindows();
  if (static Throttle throttle; !m_windows && throttle.Admit()) {
    kLog.Error("CGWindowListCopyWindowInfo return null");
  }
  m_captureRect = m_share.PromptWindow().GetCaptureRect().value_or(Rect{});
  if (m_windows) keepPromptWindowOnTop(*m_windows);
}

bool DesktopShare::redescribeWindows(std::span<const WindowId> changed) {
  if (changed.empty()) return true;
  std::unordered_map<WindowId, WindowDescription*> listed;
  for (WindowDescription& window : *m_windows) {
    listed.emplace(window.id, &window);
    listed.emplace(window.frame, &window);
  }
  for (const WindowId id : changed) {
    const auto found = listed.find(id);
    if (found == listed.end()) continue;  // a window that was followed once and is not on the screen now
    WindowDescription& window = *found->second;
    std::optional<WindowDescription> now = desktop::DescribeWindow(window.id);
    if (!now || now->frame != window.frame || now->presence != window.presence) return false;
    window = std::move(*now);
  }
  return true;
}

void DesktopShare::keepPromptWindowOnTop(const std::vector<WindowDescription>& windows) {
  const WindowId border = m_share.PromptWindow().GetWindowID();
  if (border == 0 || m_share.TickState() != CaptureState::Sharing ||
      (!windows.empty() && windows.front().id == border)) {
    return;
  }
  m_share.showPromptWindowUnlessPaused();
}

bool DesktopShare::followDisplay() {
  if (!DesktopUtils::DisplayIsActive(m_displayID)) {
    kLog.Info("display is not active");
    if (DesktopUtils::DisplayIsMirror(m_displayID)) {
      kLog.Info("display is mirror, change to main display");
    } else if (!m_isMirror) {
      return false;
    }
    changeDisplayID(desktop::MainDisplay().id);
  }
  // A display that has gone this very moment is left to the next tick, which needs its last state.
  if (IsInMirrorSet(m_displayID).value_or(m_isMirror) != m_isMirror) changeDisplayID(m_displayID);
  return true;
}

void DesktopShare::changeDisplayID(DisplayId displayID) {
  const auto scope = kLog.Scope("void DesktopShare::changeDisplayID(CGDirectDisplayID)");
  m_displayID = displayID;
  m_isMirror = IsInMirrorSet(displayID).value_or(false);
  TaskQueue::GetInstance().AddSyncTaskToMainThread([this, displayID] {
    closePromptWindow();
    auto window = std::make_unique<DesktopSharePromptWindow>(displayID);
    if (!window->OpenWindow()) kLog.Error("open new prompt window fail");
    m_share.installPromptWindow(std::move(window));
  });
}

bool DesktopShare::openPromptWindow() {
  const auto scope = kLog.Scope("virtual bool DesktopShare::openPromptWindow()");
  if (m_share.HasPromptWindow()) {
    kLog.Warning("prompt window is created");
    return true;
  }
  auto window = std::make_unique<DesktopSharePromptWindow>(m_displayID);
  m_captureRect = window->GetCaptureRect().value_or(Rect{});
  kLog.Info("shared desktop x:{}, y:{}, w:{}, h:{}", m_captureRect.x, m_captureRect.y, m_captureRect.width,
            m_captureRect.height);
  if (!window->OpenWindow()) {
    kLog.Info("open prompt window fail");
    return false;
  }
  m_share.installPromptWindow(std::move(window));
  return true;
}

void DesktopShare::closePromptWindow() {
  const auto scope = kLog.Scope("virtual void DesktopShare::closePromptWindow()");
  m_share.dropPromptWindow();
}

}  // namespace HALVORAN_SCREENCAPTURE
