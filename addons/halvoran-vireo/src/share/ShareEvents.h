// The events of sharing. The addon defines these, which keeps Node out of the share.
#pragma once

#include <cstdint>

#include "addons/halvoran-vireo/node/Records.h"
#include "libs/halvoran-screencapture/src/ScreenCapture.h"

namespace HALVORAN_VIREO {

// Any thread; each only queues its event.

/// Sends "SCREEN_CAPTURE_STATUS".
void EmitScreenCaptureStatus(ShareStatus status, SharePauseCause pauseCause);
/// Sends "SHARE_CAPTURE_CARD_SIZE".
void EmitShareCaptureCardSize(int64_t width, int64_t height);
/// Send "DESKTOP_THUMBNAIL" and "WINDOW_THUMBNAIL".
void EmitDesktopThumbnails(const HALVORAN_SCREENCAPTURE::ScreenCapture::Thumbnails& thumbnails);
void EmitWindowThumbnails(const HALVORAN_SCREENCAPTURE::ScreenCapture::Thumbnails& thumbnails);

}  // namespace HALVORAN_VIREO
