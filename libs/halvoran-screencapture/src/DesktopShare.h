#pragma once

#include <optional>
#include <span>
#include <vector>

#include "libs/halvoran-screencapture/src/ScreenShare.h"
#include "platform/desktop/include/Images.h"

namespace HALVORAN_SCREENCAPTURE {

/// Shares one display, without the ignored windows. When the display turns into a mirror, or leaves a mirror
/// set by being unplugged, the share moves to the main display. Unplugging it otherwise ends the share.
class DesktopShare final : public ShareSource {
 public:
  using FrameBuffer = CGImageFrameVImage;

  DesktopShare(ScreenShare& share, DisplayId displayID);
  ~DesktopShare() override;

 private:
  using CaptureState = ScreenShare::CaptureState;

  void captureFrame() override;
  bool openPromptWindow() override;
  void closePromptWindow() override;
  FrameChanges imageChanges() override { return FrameChanges(m_capturer.Changes()); }

  Image desktopCapture();
  /// Reads the display and the windows anew. That costs as much as a picture, so it waits for a change.
  void surveyDesktop();
  /// Describes anew, in their places in the list, the windows whose properties alone have changed. False when
  /// one of them is not where the list has it any more, so that the list is to be made anew.
  bool redescribeWindows(std::span<const WindowId> changed);
  /// A menu or a window that is mapped or raised later would cover the border, which stays above them all.
  void keepPromptWindowOnTop(const std::vector<WindowDescription>& windows);
  /// False when there is no display left to share.
  bool followDisplay();
  /// Waits while the main thread builds a new border.
  void changeDisplayID(DisplayId displayID);

  ScreenShare& m_share;

  // The capture thread's, while it runs.
  DisplayId m_displayID;
  bool m_isMirror;  ///< Whether the display was in a mirror set at the last look.
  Rect m_captureRect;
  std::optional<std::vector<WindowDescription>> m_windows;  ///< Nothing after a failed survey.
  platform::desktop::DesktopCapturer m_capturer;
};

}  // namespace HALVORAN_SCREENCAPTURE
