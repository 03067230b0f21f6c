#pragma once

#include <optional>

#include "libs/halvoran-screencapture/src/Types.h"
#include "platform/desktop/include/BorderWindow.h"

namespace HALVORAN_SCREENCAPTURE {

inline constexpr platform::desktop::BorderWindow::Style kBorderStyle{
    .thickness = 4, .red = 41, .green = 204, .blue = 163};

/// The green border that shows the user what is being shared. It also knows what there is to capture.
/// Main thread, except where it says otherwise.
class ScreenSharePromptWindow {
 public:
  virtual ~ScreenSharePromptWindow() = default;

  /// Creates the border and shows it. True also when it is open already.
  virtual bool OpenWindow() = 0;
  virtual void ShowWindow() = 0;
  virtual void HideWindow() = 0;
  virtual void CloseWindow() = 0;

  /// Capture thread. Nothing while what is shared cannot be captured.
  virtual std::optional<Rect> GetCaptureRect() = 0;

  /// The border's own window number; 0 unless it is open. Also on the capture thread, since the border opens
  /// and closes only while that thread does not run.
  virtual WindowId GetWindowID() = 0;
};

}  // namespace HALVORAN_SCREENCAPTURE
