/*
 * Turns plain calls into events for JavaScript, so that the callers need not name the event types.
 * Each function fills one event from its arguments and emits it at once. None of them keeps
 * anything between calls.
 */
#include "addons/halvoran-vireo/node/Events.h"

#include "addons/halvoran-vireo/src/frames/ShareMemoryUpdate.h"
#include "addons/halvoran-vireo/src/share/ShareEvents.h"

namespace HALVORAN_VIREO {

void EmitShareMemoryUpdate(ShareMemoryOperation op, std::vector<ShareMemoryDiff> diffs) {
  // diffs is this function's own object, so moving it on leaves the caller's list alone.
  Callback_shareMemoryUpdate().set_op(op).set_diffs(std::move(diffs)).Emit();
}

void EmitScreenCaptureStatus(ShareStatus status, SharePauseCause pauseCause) {
  Callback_screenCaptureStatus().set_status(status).set_pauseCause(pauseCause).Emit();
}

void EmitShareCaptureCardSize(int64_t width, int64_t height) {
  Callback_shareCaptureCardSize().set_width(width).set_height(height).Emit();
}

void EmitDesktopThumbnails(const HALVORAN_SCREENCAPTURE::ScreenCapture::Thumbnails& thumbnails) {
  // The entries are put into a new map because the event keys it by double, and they come out in
  // no set order.
  Callback_desktopThumbnail().set_thumbnailMap(ThumbnailMap(thumbnails.begin(), thumbnails.end())).Emit();
}

void EmitWindowThumbnails(const HALVORAN_SCREENCAPTURE::ScreenCapture::Thumbnails& thumbnails) {
  Callback_windowThumbnail().set_thumbnailMap(ThumbnailMap(thumbnails.begin(), thumbnails.end())).Emit();
}

}  // namespace HALVORAN_VIREO
