#include "addons/halvoran-vireo/src/frames/VideoFrameSlots.h"

#include <algorithm>

#include "addons/halvoran-vireo/src/Events.h"
#include "addons/halvoran-vireo/src/Log.h"
#include "addons/halvoran-vireo/src/frames/RegionName.h"
#include "addons/halvoran-vireo/src/frames/StreamDataManager.h"
#include "libs/halvoran-common/src/Singleton.h"
#include "libs/halvoran-log/src/Throttle.h"
#include "platform/base/include/Clock.h"
#include "platform/main-queue/include/MainQueue.h"

namespace HALVORAN_VIREO::slots {
namespace {

/// A region has room for at least one 720p frame, so that small changes of size keep it. The resolutions that
/// a stream announces do not count: a peer may announce what it likes.
constexpr uint64_t kLeastBufferSize =
    1280 * 720 * 3 / 2 + sizeof(HALVORAN_SHM::frameHelpers::SharedFrameHeader);

/// A full /dev/shm stays full for a while, and each attempt costs a new name and three log lines.
constexpr int64_t kRetryPauseMs = 2000;

void LogInsertion(const std::string& step, const StreamInfo& stream, const I420Frame& frame) {
  kLog.Info("{} - sid: {}, uid: {}, w: {}, h: {}, hasVideo: {}, hasAudio: {}, isScreen: {}, resolutions: {}",
            step, stream.sid, stream.uid, frame.format.width, frame.format.height, stream.hasVideo,
            stream.hasAudio, stream.isScreen, stream.resolutions.size());
}

void EmitShareMemoryUpdate(ShareMemoryOperation op, std::vector<ShareMemoryDiff> diffs) {
  Callback_shareMemoryUpdate().set_op(op).set_diffs(std::move(diffs)).Emit();
}

}  // namespace

VideoFrameSlots::VideoFrameSlots(std::string serverName, FrameMemory& memory)
    : m_serverName(std::move(serverName)), m_memory(memory) {}

void VideoFrameSlots::SetUserWhiteList(const std::vector<std::string>& uids) {
  platform::main_queue::RequireMainThread();
  std::set<std::string> whitelist(uids.begin(), uids.end());
  const platform::MutexLock lock(m_mutex);
  m_whitelist.swap(whitelist);
}

bool VideoFrameSlots::IsUserInWhitelist(const std::string& uid) const {
  const platform::MutexLock lock(m_mutex);
  return m_whitelist.empty() || m_whitelist.contains(uid);
}

void VideoFrameSlots::SetMultiBufferNumber(int64_t number) {
  platform::main_queue::RequireMainThread();
  constexpr int64_t kMost = HALVORAN_SHM::frameHelpers::kMaxBufferNumber;
  const int64_t taken = std::clamp<int64_t>(number, 1, kMost);
  if (taken != number) {
    kLog.Info("SetMultiBufferNumber - num: {} is outside 1 to {}, taken as {}", number, kMost, taken);
  }
  const platform::MutexLock lock(m_mutex);
  m_multiBufferNumber = taken;
}

bool VideoFrameSlots::UpdateSlot(const std::string& sid, const I420Frame& frame, bool encrypt) {
  const std::shared_ptr slot = SlotOf(sid);
  if (!slot) {
    InsertSlot(sid, frame, encrypt);
    return true;
  }
  switch (const RegionSlot::Result result = slot->Update(frame, encrypt)) {
    case RegionSlot::Result::kTaken: return false;
    case RegionSlot::Result::kOutgrown:
    case RegionSlot::Result::kCutShort: AnnounceReplacement(sid, *slot, result); return true;
    default: return true;
  }
}

void VideoFrameSlots::ClearSlots() {
  platform::main_queue::RequireMainThread();
  const platform::MutexLock lock(m_mutex);
  for (auto& [sid, entry] : m_slots) entry.slot->ClearWritten();
}

void VideoFrameSlots::DestroySlot(const std::string& sid) {
  platform::main_queue::RequireMainThread();
  kLog.Info("destroySlot - id: {}", sid);
  std::shared_ptr<RegionSlot> dropped;
  {
    const platform::MutexLock lock(m_mutex);
    if (auto entry = m_slots.extract(sid)) dropped = std::move(entry.mapped().slot);
    m_retryAtMs.erase(sid);
  }
  // Its region goes here, or at the end of a copy that holds it still.
  if (dropped) dropped->Withdraw();
}

void VideoFrameSlots::DestroyAllSlots() {
  platform::main_queue::RequireMainThread();
  std::unordered_map<std::string, SlotType> dropped;
  {
    const platform::MutexLock lock(m_mutex);
    dropped.swap(m_slots);
    m_retryAtMs.clear();
  }
  for (auto& [sid, entry] : dropped) entry.slot->Withdraw();
}

std::vector<ShareMemoryDiff> VideoFrameSlots::GetShareMemoryInfo() const {
  platform::main_queue::RequireMainThread();
  const platform::MutexLock lock(m_mutex);
  std::vector<ShareMemoryDiff> diffs;
  diffs.reserve(m_slots.size());
  for (const auto& [sid, entry] : m_slots) diffs.push_back(entry.diff);
  return diffs;
}

std::shared_ptr<RegionSlot> VideoFrameSlots::SlotOf(const std::string& sid) const {
  const platform::MutexLock lock(m_mutex);
  const auto found = m_slots.find(sid);
  return found == m_slots.end() ? nullptr : found->second.slot;
}

void VideoFrameSlots::InsertSlot(const std::string& sid, const I420Frame& frame, bool encrypt) {
  const int64_t nowMs = platform::MonotonicMs();
  int64_t bufferNumber = 1;
  bool retrying = false;
  {
    const platform::MutexLock lock(m_mutex);
    if (const auto retry = m_retryAtMs.find(sid); retry != m_retryAtMs.end()) {
      if (nowMs < retry->second) return;
      m_retryAtMs.erase(retry);
      retrying = true;
    }
    bufferNumber = m_multiBufferNumber;
  }
  const std::optional stream =
      HALVORAN_COMMON::Singleton<StreamDataManager>::GetInstance()->FindStreamInfoBySid(sid);
  if (!stream) {
    kLog.Info("InsertSlot stream info not found - sid: {}, w: {}, h: {}", sid, frame.format.width,
              frame.format.height);
    return;
  }
  // Every stream whose region cannot be had tries again, however many a peer announces.
  uint64_t leftOut = 0;
  if (static HALVORAN_LOG::Throttle retries; !retrying || retries.AdmitCounting(leftOut)) {
    LogInsertion(retrying ? "InsertSlotStart again, " + std::to_string(leftOut) + " such left out before"
                          : "InsertSlotStart",
                 *stream, frame);
  }

  // The first copy runs before the slot is in the table, so it holds up no other stream.
  auto slot = std::make_shared<RegionSlot>(sid, m_serverName, kLeastBufferSize, bufferNumber, m_memory);
  if (slot->Update(frame, encrypt) != RegionSlot::Result::kWritten) {
    const platform::MutexLock lock(m_mutex);
    m_retryAtMs[sid] = nowMs + kRetryPauseMs;
    return;
  }

  const ShareMemoryDiff diff{.sid = sid,
                             .uid = stream->uid,
                             .bufferSize = slot->BufferSize(),
                             .isScreen = stream->isScreen,
                             .path = slot->Name(),
                             .bufferNumber = slot->BufferNumber()};
  std::optional<ShareMemoryDiff> superseded;
  size_t slotCount = 0;
  {
    const platform::MutexLock lock(m_mutex);
    // A frame on another thread made the stream's slot first; this one's region goes unannounced.
    if (m_slots.contains(sid)) return;
    // Under the lock, so that JavaScript hears of the regions in the order of the table.
    superseded = RemoveConflictingShareMemory(diff);
    slotCount = m_slots.size();
    m_slots.emplace(sid, SlotType{.diff = diff, .slot = std::move(slot)});
    EmitShareMemoryUpdate(ShareMemoryOperation::kAdd, {diff});
  }

  if (superseded) {
    kLog.Info("FilterOldShareMemory - uid: {}, old sid: {}, new sid: {}, after size: {}", diff.uid,
              superseded->sid, sid, slotCount);
  }
  LogInsertion("InsertSlotDone", *stream, frame);
  kLog.Info("NotifyClientAddShareMemory - sid: {}, uid: {}, bufferSize: {}, isScreen: {}, path: {}", diff.sid,
            diff.uid, diff.bufferSize, diff.isScreen, diff.path);
}

void VideoFrameSlots::AnnounceReplacement(const std::string& sid, RegionSlot& slot,
                                          RegionSlot::Result reason) const {
  ShareMemoryDiff diff;
  {
    const platform::MutexLock lock(m_mutex);
    const auto found = m_slots.find(sid);
    // A slot that has been dropped meanwhile was withdrawn already, and a withdrawn one has been announced
    // by the frame that withdrew it: until JavaScript answers, its stream's frames are dropped unheard.
    if (found == m_slots.end() || found->second.slot.get() != &slot || !slot.Withdraw()) return;
    diff = found->second.diff;
  }
  // The stream's record may be gone by now, so the user is taken from what was announced.
  diff.uid = UidKey(diff.uid, diff.isScreen);
  diff.bufferNumber = 0;
  if (reason == RegionSlot::Result::kOutgrown) kLog.Info("ExpandingMemory");
  EmitShareMemoryUpdate(ShareMemoryOperation::kRemove, {std::move(diff)});
}

std::optional<ShareMemoryDiff> VideoFrameSlots::RemoveConflictingShareMemory(
    const ShareMemoryDiff& added) const {
  if (added.isScreen) return std::nullopt;
  for (const auto& [sid, entry] : m_slots) {
    if (entry.diff.uid == added.uid && !entry.diff.isScreen) {
      EmitShareMemoryUpdate(ShareMemoryOperation::kRemove, {entry.diff});
      return entry.diff;
    }
  }
  return std::nullopt;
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
