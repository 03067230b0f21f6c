#pragma once

#include <memory>

#include "libs/halvoran-screencapture/src/ScreenSharePromptWindow.h"

namespace HALVORAN_SCREENCAPTURE {

/// The border along the edges of a shared display, above all windows. It stays where it was opened, while the
/// capture rectangle follows the display.
class DesktopSharePromptWindow final : public ScreenSharePromptWindow {
 public:
  explicit DesktopSharePromptWindow(DisplayId displayID);
  ~DesktopSharePromptWindow() override;

  bool OpenWindow() override;
  void ShowWindow() override;
  void HideWindow() override;
  void CloseWindow() override;
  /// Always answers, with an empty rectangle for a display that has gone.
  std::optional<Rect> GetCaptureRect() override;
  WindowId GetWindowID() override;

 private:
  const DisplayId m_displayID;
  std::unique_ptr<platform::desktop::BorderWindow> m_window;
};

}  // namespace HALVORAN_SCREENCAPTURE
