#pragma once

#include <optional>

#include "libs/halvoran-screencapture/src/ApplicationSharePromptWindow.h"
#include "libs/halvoran-screencapture/src/ScreenShare.h"
#include "libs/halvoran-screencapture/src/ShareWindowTrackManager.h"
#include "platform/desktop/include/Images.h"

namespace HALVORAN_SCREENCAPTURE {

/// Shares one window, cut to its display, whatever covers it. It pauses while the window moves or is out of
/// sight, follows a presentation into its slide show and back, and ends when the window closes.
class ApplicationShare final : public ShareSource, private ApplicationSharePromptWindow::WindowListener {
 public:
  using FrameBuffer = CGImageFrameCGContext;

  ApplicationShare(ScreenShare& share, WindowId windowId);
  ~ApplicationShare() override;

 private:
  using CaptureState = ScreenShare::CaptureState;
  using ShareListener = ScreenShare::ShareListener;

  void captureFrame() override;
  bool openPromptWindow() override;
  void closePromptWindow() override;

  void OnOffScreen() override;
  void OnNotOnActiveDesktop() override;
  void OnMoving() override;
  void OnRecoverNormal() override;
  void OnClosed() override;

  /// Switches to a slide show or back. False when there is no window left to share.
  bool followPresentation();
  /// Waits while the main thread builds a new border.
  bool shareNewWindow(WindowId windowId);
  bool openNewPromptWindow(WindowId windowId);

  void onCapturePause(ShareListener::SHARE_PAUSE_CAUSE cause);
  void onCaptureResume();

  ScreenShare& m_share;

  // The capture thread's, while it runs.
  WindowId m_windowId;
  ShareWindowTrackManager m_trackManager;
  bool m_captureResumed = true;  ///< False from a pause that the window has caused until its resume.
  std::optional<platform::desktop::WindowCapturer> m_capturer;  ///< Given up during such a pause.
};

}  // namespace HALVORAN_SCREENCAPTURE
