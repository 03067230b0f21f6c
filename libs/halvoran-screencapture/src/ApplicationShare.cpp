/*
 * Drives a window share one tick at a time. Each tick first settles which window is shared, then
 * asks the prompt window for the rectangle to capture, and only then captures and publishes. That
 * request also runs the watch over the window, whose callbacks come back into this object in the
 * middle of the tick to pause or resume. Opening and replacing the border happens on the main
 * thread, while the tick waits.
 */
#include "libs/halvoran-screencapture/src/ApplicationShare.h"

#include "libs/halvoran-screencapture/src/Log.h"
#include "libs/halvoran-screencapture/src/TaskQueue.h"
#include "libs/halvoran-screencapture/src/WindowUtils.h"

namespace HALVORAN_SCREENCAPTURE {

ApplicationShare::ApplicationShare(ScreenShare& share, WindowId windowId)
    : m_share(share), m_windowId(windowId) {
  const auto scope = kLog.Scope();
  kLog.Info("share app window:{}", windowId);
  m_trackManager.Init();
  m_trackManager.OnNewApplicationShare(windowId);
}

ApplicationShare::~ApplicationShare() {
  const auto scope = kLog.Scope();
  m_trackManager.Uninit();
}

void ApplicationShare::captureFrame() {
  if (m_share.TickState() != CaptureState::Sharing) return;
  if (!followPresentation()) return m_share.Listener().OnStop();

  // The call may pause the share before it returns, which resets `m_capturer`. It then yields no
  // rectangle, so the tick ends here and no capturer is built for a paused window.
  const auto captureRect = m_share.PromptWindow().GetCaptureRect();
  if (!captureRect) return;
  if (!m_capturer) m_capturer.emplace();
  m_share.publish([&] { return m_capturer->Capture(m_windowId, captureRect); }, *captureRect);
}

bool ApplicationShare::followPresentation() {
  if (WindowUtils::WindowIsClosed(m_windowId)) {
    const auto mainWindow = m_trackManager.FindMainWindowToShare();
    return mainWindow && shareNewWindow(*mainWindow);
  }
  // The result is dropped because the present window is still open. If the switch fails, the share
  // goes on with that window.
  if (const auto slideShow = m_trackManager.FindTrackWindowToShare()) shareNewWindow(*slideShow);
  return true;
}

bool ApplicationShare::shareNewWindow(WindowId windowId) {
  const auto scope = kLog.Scope();
  bool opened = false;
  TaskQueue::GetInstance().AddSyncTaskToMainThread([&] {
    kLog.Info("run task to share new window");
    opened = openNewPromptWindow(windowId);
    kLog.Info("do share new window {}", opened ? "success" : "fail");
    kLog.Info("run task end");
  });
  if (!opened) {
    kLog.Warning("share new window fail");
    return false;
  }
  // Set only after the border has opened, so a failed switch leaves the old window and its border
  // in use.
  m_windowId = windowId;
  kLog.Info("share new window:{} success", windowId);
  m_trackManager.OnShareNewWindowSuccess(windowId);
  onCaptureResume();
  return true;
}

bool ApplicationShare::openPromptWindow() {
  const auto scope = kLog.Scope();
  if (!m_share.HasPromptWindow()) return openNewPromptWindow(m_windowId);
  kLog.Warning("prompt window is created");
  return true;
}

bool ApplicationShare::openNewPromptWindow(WindowId windowId) {
  const auto scope = kLog.Scope();
  // The new border opens before the old one is closed, so a failure costs nothing. The listener
  // must be set before the border is installed, as the watch calls it without a null check.
  auto window = std::make_unique<ApplicationSharePromptWindow>(windowId);
  if (!window->OpenWindow()) {
    kLog.Error("open prompt window fail");
    return false;
  }
  if (m_share.HasPromptWindow()) closePromptWindow();
  window->SetWindowListener(this);
  m_share.installPromptWindow(std::move(window));
  return true;
}

void ApplicationShare::closePromptWindow() {
  const auto scope = kLog.Scope();
  m_share.dropPromptWindow();
}

void ApplicationShare::OnOffScreen() {
  const auto scope = kLog.Scope();
  onCapturePause(ShareListener::kWindowOffScreen);
}

void ApplicationShare::OnNotOnActiveDesktop() {
  const auto scope = kLog.Scope();
  onCapturePause(ShareListener::kWindowNotOnActiveDesktop);
}

void ApplicationShare::OnMoving() {
  const auto scope = kLog.Scope();
  onCapturePause(ShareListener::kWindowMoving);
}

void ApplicationShare::OnRecoverNormal() {
  const auto scope = kLog.Scope();
  onCaptureResume();
}

void ApplicationShare::OnClosed() {
  const auto scope = kLog.Scope();  // The next tick decides whether there is a window to go back to.
}

void ApplicationShare::onCapturePause(ShareListener::SHARE_PAUSE_CAUSE cause) {
  const auto scope = kLog.Scope();
  m_capturer.reset();
  m_share.PromptWindow().HideWindow();
  m_share.Listener().OnPause(cause);
  m_captureResumed = false;
}

void ApplicationShare::onCaptureResume() {
  const auto scope = kLog.Scope();
  m_share.showPromptWindowUnlessPaused();
  // Pauses can follow one another, such as moving and then off screen, but a single `OnResume`
  // ends them. A switch without a pause shows the new border and reports nothing.
  if (!std::exchange(m_captureResumed, true)) m_share.Listener().OnResume();
}

}  // namespace HALVORAN_SCREENCAPTURE
