#pragma once

#include "libs/halvoran-screencapture/src/FrameChanges.h"

namespace HALVORAN_SCREENCAPTURE {

/// What one kind of share captures, and its border. The capture loop (`ScreenShare`) owns its source and
/// stops its thread before the source goes, so that no call of the thread outlives it.
class ShareSource {
 public:
  virtual ~ShareSource() = default;

  /// Capture thread, at every tick unless paused. It reports the share's end and never stops the share.
  virtual void captureFrame() = 0;
  /// Main thread, before the capture thread starts and after it has ended.
  virtual bool openPromptWindow() = 0;
  virtual void closePromptWindow() = 0;

  /// Capture thread, once an image has been taken: where it may differ from the image taken before it.
  virtual FrameChanges imageChanges() { return FrameChanges::Whole(); }
};

}  // namespace HALVORAN_SCREENCAPTURE
