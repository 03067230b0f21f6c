// VireoEngineController: subscriptions, the preview, the shared screen, and where their frames go.

#include "addons/halvoran-vireo/src/Reports.h"
#include "addons/halvoran-vireo/src/engine/Streams.h"
#include "addons/halvoran-vireo/src/engine/VireoEngineController.h"
#include "addons/halvoran-vireo/src/frames/VideoFrameSlots.h"
#include "platform/main-queue/include/MainQueue.h"

namespace HALVORAN_VIREO {

using kit::VireoEngineKit;

int VireoEngineController::subscribe(const std::string& streamID, bool subAudio, bool subVideo, int index) {
  platform::main_queue::RequireMainThread();
  kLog.Info("subscribe - streamID: {}, subVideo: {}, subAudio: {}, index: {}", streamID, subVideo, subAudio,
            index);
  send(&VireoEngineKit::subscribeStream, streamID,
       {.subVideo = subVideo, .subAudio = subAudio, .videoIndex = index});
  return 0;
}

int VireoEngineController::unsubscribe(const std::string& streamID) {
  platform::main_queue::RequireMainThread();
  LogValue("unsubscribe", "streamID", streamID);
  send(&VireoEngineKit::unsubscribe, streamID);
  return 0;
}

int VireoEngineController::enableAutoSubscribe(bool isAuto) {
  platform::main_queue::RequireMainThread();
  kLog.Info("enableAutoSubscribe - isAuto: {}", isAuto);
  send(&VireoEngineKit::enableAutoSubscribe, isAuto);
  return 0;
}

int VireoEngineController::enableLocalPreview() {
  platform::main_queue::RequireMainThread();
  send(&VireoEngineKit::enableLocalPreview, true);
  return 0;
}

int VireoEngineController::disableLocalPreview() {
  platform::main_queue::RequireMainThread();
  send(&VireoEngineKit::enableLocalPreview, false);
  return 0;
}

int VireoEngineController::setLocalScreenFrameCallback(bool enable) {
  platform::main_queue::RequireMainThread();
  kLog.Info("setLocalScreenFrameCallback");
  send(&VireoEngineKit::setLocalScreenFrameCallback, enable);
  return 0;
}

int VireoEngineController::startPreview() {
  platform::main_queue::RequireMainThread();
  const auto scope = kLog.Scope("virtual int VireoEngineController::startPreview()");
  kLog.Info("startPreview");
  Streams().AddPreviewStream();
  return send(&VireoEngineKit::startPreview);
}

int VireoEngineController::stopPreview() {
  platform::main_queue::RequireMainThread();
  const auto scope = kLog.Scope("virtual int VireoEngineController::stopPreview()");
  kLog.Info("stopPreview");
  Streams().RemovePreviewStream();
  return send(&VireoEngineKit::stopPreview);
}

int VireoEngineController::publishScreen(bool enableAudio) {
  platform::main_queue::RequireMainThread();
  const auto scope = kLog.Scope("int VireoEngineController::publishScreen(bool)");
  NectraLogger::ReportCall("publishScreen");
  kLog.Info("publishScreen {}", enableAudio);
  return send(&VireoEngineKit::publishScreen, enableAudio);
}

int VireoEngineController::unpublishScreen() {
  platform::main_queue::RequireMainThread();
  const auto scope = kLog.Scope("int VireoEngineController::unpublishScreen()");
  NectraLogger::ReportCall("unpublishScreen");
  return send(&VireoEngineKit::unpublishScreen);
}

void VireoEngineController::FilterUserFrame(const std::vector<std::string>& uids) const {
  platform::main_queue::RequireMainThread();
  kLog.Info("FilterUserFrame");
  if (const auto frameSlots = GetFrameSlots()) frameSlots->SetUserWhiteList(uids);
}

void VireoEngineController::doUpdateShareMemory(ShareMemoryOperation op,
                                                const std::vector<ShareMemoryDiff>& diffs) const {
  platform::main_queue::RequireMainThread();
  kLog.Info("doUpdateShareMemory - op: {}, diff count: {}", static_cast<int>(op), diffs.size());
  const auto frameSlots = GetFrameSlots();
  if (!frameSlots) {
    kLog.Info("doUpdateShareMemory - frame slots is nullptr");
  } else if (op == ShareMemoryOperation::kClearAll) {
    frameSlots->DestroyAllSlots();
  } else if (op == ShareMemoryOperation::kRemove) {
    for (const ShareMemoryDiff& diff : diffs) frameSlots->DestroySlot(diff.sid);
  }
}

int VireoEngineController::pushScreenFrame(const kit::VireoScreenFrameData& frame) {
  return send(&VireoEngineKit::pushScreenFrame, frame);
}

int VireoEngineController::pushScreenAudioFrame(const kit::VireoScreenAudioFrameData& block) {
  return send(&VireoEngineKit::pushScreenAudioFrame, block);
}

int VireoEngineController::setExternalVideoSource(bool enable) {
  kLog.Info("setExternalVideoSource");
  return send(&VireoEngineKit::setExternalVideoSource, enable);
}

int VireoEngineController::pushExternalVideoFrame(const kit::VireoVideoFrameData& frame) {
  return send(&VireoEngineKit::pushExternalVideoFrame, frame);
}

int VireoEngineController::setExternalAudioSource(bool enable, int sampleRate, uint32_t recordChannels,
                                                  uint32_t playoutChannels) {
  return send(&VireoEngineKit::setExternalAudioSource, enable, sampleRate, recordChannels, playoutChannels);
}

int VireoEngineController::pushExternalAudioFrame(const int8_t* data, int samples) {
  return send(&VireoEngineKit::pushExternalAudioFrame, data, samples);
}

int VireoEngineController::pullExternalAudioFrame(int8_t* data, int samples) {
  return send(&VireoEngineKit::pullExternalAudioFrame, data, samples);
}

}  // namespace HALVORAN_VIREO
