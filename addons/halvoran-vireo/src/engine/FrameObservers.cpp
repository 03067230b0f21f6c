#include "addons/halvoran-vireo/src/engine/FrameObservers.h"

#include "addons/halvoran-vireo/src/Events.h"
#include "addons/halvoran-vireo/src/engine/Streams.h"
#include "addons/halvoran-vireo/src/engine/VireoEngineController.h"
#include "addons/halvoran-vireo/src/frames/VideoFrameSlots.h"

namespace HALVORAN_VIREO {
namespace {

ServerVideoFrame Describe(const kit::VireoVideoFrameData& frame, const std::string& uid) {
  const int64_t height = frame.height;
  // A chroma row serves two rows of the picture, and the last one of an odd height serves one.
  const int64_t chromaRows = (height + 1) / 2;
  return {.uid = uid,
          .width = frame.width,
          .height = frame.height,
          .yStride = frame.yStride,
          .uStride = frame.uStride,
          .vStride = frame.vStride,
          .type = frame.type,
          .rotation = frame.rotation,
          .bufferSize = frame.yStride * height + (frame.uStride + frame.vStride) * chromaRows};
}

slots::I420Frame ToI420Frame(const kit::VireoVideoFrameData& frame) {
  const auto word = [](int64_t value) { return static_cast<uint32_t>(value); };
  return {.format = {.width = word(frame.width),
                     .height = word(frame.height),
                     .type = word(frame.type),
                     .rotation = word(frame.rotation),
                     .yStride = word(frame.yStride),
                     .uStride = word(frame.uStride),
                     .vStride = word(frame.vStride)},
          .y = frame.yBuffer,
          .u = frame.uBuffer,
          .v = frame.vBuffer};
}

}  // namespace

bool IVireoVideoFrameObserver::OnVideoFrame(const kit::VireoVideoFrameData& frame, const std::string& uid) {
  Callback_serverVideoFrame().set_videoFrame(Describe(frame, uid)).Emit();
  return m_engineCtrl.GetFrameSlots()->IsUserInWhitelist(uid) &&
         write(frame, ownerOf(uid), /*isScreen=*/false);
}

bool IVireoVideoFrameObserver::OnScreenFrame(const kit::VireoVideoFrameData& frame, const std::string& uid) {
  Callback_serverScreenFrame().set_videoFrame(Describe(frame, uid)).Emit();
  return write(frame, ownerOf(uid), /*isScreen=*/true);
}

std::string IVireoVideoFrameObserver::ownerOf(const std::string& uid) const {
  return uid.empty() ? m_engineCtrl.GetHostUserID() : uid;
}

bool IVireoVideoFrameObserver::write(const kit::VireoVideoFrameData& frame, const std::string& owner,
                                     bool isScreen) const {
  const std::string sid = Streams().FindSidByUid(owner, isScreen);
  if (sid.empty()) return false;

  return m_engineCtrl.GetFrameSlots()->UpdateSlot(sid, ToI420Frame(frame), m_bFrameEncrypt);
}

}  // namespace HALVORAN_VIREO
