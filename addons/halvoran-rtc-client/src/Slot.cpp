#include "addons/halvoran-rtc-client/src/Slot.h"

#include <utility>

#include "addons/halvoran-rtc-client/src/Client.h"
#include "libs/halvoran-common/src/Errors.h"
#include "libs/halvoran-log/src/Throttle.h"
#include "libs/halvoran-shm/src/SharedFrame.h"
#include "platform/main-queue/include/MainQueue.h"

namespace HALVORAN_RTC_CLIENT {
namespace {

using HALVORAN_LOG::Throttle;
using namespace HALVORAN_SHM::frameHelpers;

VideoFrame Describe(const ShareMemoryDiff& diff, const SharedFrameHeader& header) {
  const FrameFormat& format = header.format;
  return {.uid = diff.uid,
          .sid = diff.sid,
          .frameId = header.frameId,
          .type = format.type,
          .width = format.width,
          .height = format.height,
          .yStride = format.yStride,
          .uStride = format.uStride,
          .vStride = format.vStride,
          .rotation = format.rotation,
          .isScreen = diff.isScreen};
}

}  // namespace

Slot::Slot(const ShareMemoryDiff& diff) : m_diff(diff), m_buffer(diff.buffer) {
  platform::main_queue::RequireMainThread();
  m_diff.buffer = {};
  // Whether a frame fits would otherwise depend on its size, and a stream would come and go with it.
  if (const size_t length = m_buffer.Bytes().size(); std::cmp_less(length, m_diff.bufferSize)) {
    ClientLog().Warning(
        "doUpdateShareMemory - Buffer shorter than a frame, stream left out - sid: {}, Buffer length: {}, "
        "bufferSize: {}",
        m_diff.sid, length, m_diff.bufferSize);
    Invalidate();
  }
}

void Slot::Invalidate() {
  platform::main_queue::RequireMainThread();
  // The writer removes a region that it has withdrawn, and a mapping that stayed would keep its memory taken.
  m_valid = false;
  m_region.reset();
  m_buffer = {};
}

FrameStatus Slot::GetVideoFrame(VideoFrame& frame) {
  platform::main_queue::RequireMainThread();
  if (!m_region && !OpenRegion()) return kOpeningFailed;

  const std::span buffer = m_buffer.Bytes();
  if (!buffer.data()) {
    if (static Throttle throttle; throttle.Admit()) {
      kFrameLog.Info("ParseVideoFrame node buffer nullptr - sid: {}, uid: {}, bufferSize: {}", m_diff.sid,
                     m_diff.uid, buffer.size());
    }
    return kUnusable;
  }
  return ParseVideoFrame({reinterpret_cast<uint8_t*>(buffer.data()), buffer.size()}, frame);
}

bool Slot::OpenRegion() {
  auto region =
      std::make_unique<HALVORAN_SHM::Shm>(m_diff.path, RegionSize(m_diff.bufferSize, m_diff.bufferNumber));
  if (const int result = region->CreateOrOpen(false); result != HALVORAN_SHM::kOk) {
    // Another user's object, or one that others could write, under a name that they read in our
    // announcements: its name will not become ours.
    if (const std::optional stranger = region->Refused()) {
      ClientLog().Warning(
          "GetVideoFrame - region not our own, stream left out - sid: {}, uid: {}, path: {}, owner: {}, "
          "mode: {:o}",
          m_diff.sid, m_diff.uid, m_diff.path, stranger->owner, stranger->mode);
      Invalidate();
      return false;
    }
    const std::string error = HALVORAN_COMMON::GetLastErrorAsString();
    if (static Throttle throttle; throttle.Admit()) {
      kFrameLog.Info(
          "GetVideoFrame - client id: {}, open region failed with uid: {}, sid: {}, path: {}, ret: {}, "
          "error message: {}",
          ThisClient().clientID, m_diff.uid, m_diff.sid, m_diff.path, result, error);
    }
    return false;
  }
  m_region = std::move(region);
  ClientLog().Info("GetVideoFrame - client id: {}, open region success with uid: {}, sid: {}, path: {}",
                   ThisClient().clientID, m_diff.uid, m_diff.sid, m_diff.path);
  return true;
}

FrameStatus Slot::ParseVideoFrame(std::span<uint8_t> buffer, VideoFrame& frame) const {
  const auto [status, header] = ReadFrame(m_region->Bytes(), m_diff.bufferSize, buffer);
  if (status == ReadStatus::kIncomplete) {
    if (static Throttle throttle; throttle.Admit()) {
      kFrameLog.Info("ParseVideoFrame is updating - sid: {}, uid: {}, bufferSize: {} videoFrame.frameId: {}",
                     m_diff.sid, m_diff.uid, buffer.size(), header.frameId);
    }
    return kUpdating;
  }
  if (status == ReadStatus::kCutShort) {
    if (static Throttle throttle; throttle.Admit()) {
      kFrameLog.Info("ParseVideoFrame nullptr - sid: {}, uid: {}, bufferSize: {}", m_diff.sid, m_diff.uid,
                     buffer.size());
    }
    return kUnusable;
  }
  if (status == ReadStatus::kDoesNotFit) {
    if (static Throttle throttle; throttle.Admit()) {
      kFrameLog.Info("ParseVideoFrame does not fit - sid: {}, uid: {}, bufferSize: {}, w: {}, h: {}",
                     m_diff.sid, m_diff.uid, buffer.size(), header.format.width, header.format.height);
    }
    return kUnusable;
  }
  frame = Describe(m_diff, header);
  return kCopied;
}

}  // namespace HALVORAN_RTC_CLIENT
