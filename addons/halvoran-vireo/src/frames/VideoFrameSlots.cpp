#include "addons/halvoran-vireo/src/frames/VideoFrameSlots.h"

#include <algorithm>

#include "addons/halvoran-vireo/src/Events.h"
#include "addons/halvoran-vireo/src/Log.h"
#include "addons/halvoran-vireo/src/frames/RegionName.h"
#include "addons/halvoran-vireo/src/frames/StreamDataManager.h"
#include "libs/halvoran-common/src/Singleton.h"
#include "platform/base/include/Clock.h"

namespace HALVORAN_VIREO::slots {
namespace {

/// A region has room for at least one 720p frame, so that small changes of size keep it. The resolutions that
/// a stream announces do not count: a peer may announce what it likes.
/// A full /dev/shm stays full for a while, and each attempt costs a new name and three log lines.
constexpr int64_t kRetryPauseMs = 2000;

constexpr uint64_t kLeastBufferSize =
    1280 * 720 * 3 / 2 + sizeof(HALVORAN_SHM::frameHelpers::SharedFrameHeader);

void LogInsertion(std::string_view step, const StreamInfo& stream, const I420Frame& frame) {
  kLog.Info("{} - sid: {}, uid: {}, w: {}, h: {}, hasVideo: {}, hasAudio: {}, isScreen: {}, resolutions: {}",
            step, stream.sid, stream.uid, frame.format.width, frame.format.height, stream.hasVideo,
            stream.hasAudio, stream.isScreen, stream.resolutions.size());
}

/// The stream's record may be gone by now, so the user is taken from what was announced.
void AnnounceOutgrown(ShareMemoryDiff diff) {
  diff.uid = UidKey(diff.uid, diff.isScreen);
  diff.bufferNumber = 0;
  kLog.Info("ExpandingMemory");
  Callback_shareMemoryUpdate().set_op(ShareMemoryOperation::kRemove).set_diffs({std::move(diff)}).Emit();
}

}  // namespace

VideoFrameSlots::VideoFrameSlots(std::string serverName) : m_serverName(std::move(serverName)) {}

void VideoFrameSlots::SetUserWhiteList(const std::vector<std::string>& uids) {
  const std::scoped_lock lock(m_mutex);
  m_whitelist = {uids.begin(), uids.end()};
}

bool VideoFrameSlots::IsUserInWhitelist(const std::string& uid) const {
  const std::scoped_lock lock(m_mutex);
  return m_whitelist.empty() || m_whitelist.contains(uid);
}

void VideoFrameSlots::SetMultiBufferNumber(int64_t number) {
  constexpr int64_t kMost = HALVORAN_SHM::frameHelpers::kMaxBufferNumber;
  const int64_t taken = std::clamp<int64_t>(number, 1, kMost);
  if (taken != number) {
    kLog.Info("SetMultiBufferNumber - num: {} is outside 1 to {}, taken as {}", number, kMost, taken);
  }
  const std::scoped_lock lock(m_mutex);
  m_multiBufferNumber = taken;
}

bool VideoFrameSlots::UpdateSlot(const std::string& sid, const I420Frame& frame, bool encrypt) {
  const std::scoped_lock lock(m_mutex);
  const auto found = m_slots.find(sid);
  if (found == m_slots.end()) {
    InsertSlot(sid, frame, encrypt);
    return true;
  }

  auto& [diff, slot, written] = found->second;
  if (written) return false;
  const RegionSlot::Result result = slot->Update(frame, encrypt);
  written = result == RegionSlot::Result::kWritten;
  if (result == RegionSlot::Result::kOutgrown) AnnounceOutgrown(diff);
  return true;
}

void VideoFrameSlots::ClearSlots() {
  const std::scoped_lock lock(m_mutex);
  for (auto& [sid, entry] : m_slots) entry.written = false;
}

void VideoFrameSlots::DestroySlot(const std::string& sid) {
  kLog.Info("destroySlot - id: {}", sid);
  const std::scoped_lock lock(m_mutex);
  m_slots.erase(sid);
  m_retryAtMs.erase(sid);
}

void VideoFrameSlots::DestroyAllSlots() {
  const std::scoped_lock lock(m_mutex);
  m_slots.clear();
  m_retryAtMs.clear();
}

std::vector<ShareMemoryDiff> VideoFrameSlots::GetShareMemoryInfo() const {
  const std::scoped_lock lock(m_mutex);
  std::vector<ShareMemoryDiff> diffs;
  diffs.reserve(m_slots.size());
  for (const auto& [sid, entry] : m_slots) diffs.push_back(entry.diff);
  return diffs;
}

void VideoFrameSlots::InsertSlot(const std::string& sid, const I420Frame& frame, bool encrypt) {
  const int64_t nowMs = platform::MonotonicMs();
  if (const auto retry = m_retryAtMs.find(sid); retry != m_retryAtMs.end()) {
    if (nowMs < retry->second) return;
    m_retryAtMs.erase(retry);
  }
  const std::optional stream =
      HALVORAN_COMMON::Singleton<StreamDataManager>::GetInstance()->FindStreamInfoBySid(sid);
  if (!stream) {
    kLog.Info("InsertSlot stream info not found - sid: {}, w: {}, h: {}", sid, frame.format.width,
              frame.format.height);
    return;
  }
  LogInsertion("InsertSlotStart", *stream, frame);

  auto slot = std::make_unique<RegionSlot>(sid, m_serverName, kLeastBufferSize, m_multiBufferNumber);
  if (slot->Update(frame, encrypt) != RegionSlot::Result::kWritten) {
    m_retryAtMs[sid] = nowMs + kRetryPauseMs;
    return;
  }

  const ShareMemoryDiff diff{.sid = sid,
                             .uid = stream->uid,
                             .bufferSize = slot->BufferSize(),
                             .isScreen = stream->isScreen,
                             .path = slot->Name(),
                             .bufferNumber = slot->BufferNumber()};
  RemoveConflictingShareMemory(diff);
  m_slots.emplace(sid, SlotType{.diff = diff, .slot = std::move(slot), .written = true});
  LogInsertion("InsertSlotDone", *stream, frame);

  Callback_shareMemoryUpdate().set_op(ShareMemoryOperation::kAdd).set_diffs({diff}).Emit();
  kLog.Info("NotifyClientAddShareMemory - sid: {}, uid: {}, bufferSize: {}, isScreen: {}, path: {}", diff.sid,
            diff.uid, diff.bufferSize, diff.isScreen, diff.path);
}

void VideoFrameSlots::RemoveConflictingShareMemory(const ShareMemoryDiff& added) const {
  if (added.isScreen) return;
  for (const auto& [sid, entry] : m_slots) {
    if (entry.diff.uid != added.uid || entry.diff.isScreen) continue;
    Callback_shareMemoryUpdate().set_op(ShareMemoryOperation::kRemove).set_diffs({entry.diff}).Emit();
    kLog.Info("FilterOldShareMemory - uid: {}, old sid: {}, new sid: {}, after size: {}", added.uid, sid,
              added.sid, m_slots.size());
    return;
  }
}

void RemoveLeftoverRegion(const ShareMemoryDiff& diff) {
  if (!IsRegionName(diff.path)) {
    kLog.Info("clearShareMemory - not the name of a region, path: {}", diff.path);
    return;
  }
  if (HALVORAN_SHM::Shm(diff.path, diff.bufferSize).CreateOrOpen(false) == HALVORAN_SHM::kOk) {
    kLog.Info("Found old share memory, path: {}", diff.path);
  }
  HALVORAN_SHM::Shm::Remove(diff.path);
}

}  // namespace HALVORAN_VIREO::slots
