#include "addons/halvoran-vireo/src/frames/VideoFrameSlots.h"

#include <algorithm>
#include <limits>

#include "addons/halvoran-vireo/src/Log.h"
#include "addons/halvoran-vireo/src/frames/RegionName.h"
#include "addons/halvoran-vireo/src/frames/StreamDataManager.h"
#include "libs/halvoran-common/src/Singleton.h"

namespace HALVORAN_VIREO::slots {
namespace {

/// The bytes of an unpadded frame with its header. A size that overflows becomes one that no region can have.
constexpr uint64_t CapacityFor(uint64_t width, uint64_t height) {
  const double bytes = static_cast<double>(width) * static_cast<double>(height) * 1.5 +
                       sizeof(HALVORAN_SHM::frameHelpers::SharedFrameHeader);
  return bytes < 0x1p64 ? static_cast<uint64_t>(bytes) : std::numeric_limits<uint64_t>::max();
}

/// Room for the largest resolution announced, so that the stream can change between them and keep its region.
uint64_t CalculateCapacityByResolutions(const std::vector<Resolution>& resolutions) {
  uint64_t largest = 0;
  for (const Resolution& resolution : resolutions) {
    largest = std::max(largest, CapacityFor(resolution.width, resolution.height));
  }
  const uint64_t capacity = std::max(largest, CapacityFor(1280, 720));
  kLog.Info("CalculateCapacityByResolutions - capacity1: {}, capacity2: {}", largest, capacity);
  return capacity;
}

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
  EmitShareMemoryUpdate(ShareMemoryOperation::kRemove, {std::move(diff)});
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
  const std::scoped_lock lock(m_mutex);
  m_multiBufferNumber = std::max<int64_t>(number, 1);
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
}

void VideoFrameSlots::DestroyAllSlots() {
  const std::scoped_lock lock(m_mutex);
  m_slots.clear();
}

std::vector<ShareMemoryDiff> VideoFrameSlots::GetShareMemoryInfo() const {
  const std::scoped_lock lock(m_mutex);
  std::vector<ShareMemoryDiff> diffs;
  diffs.reserve(m_slots.size());
  for (const auto& [sid, entry] : m_slots) diffs.push_back(entry.diff);
  return diffs;
}

void VideoFrameSlots::InsertSlot(const std::string& sid, const I420Frame& frame, bool encrypt) {
  const std::optional stream =
      HALVORAN_COMMON::Singleton<StreamDataManager>::GetInstance()->FindStreamInfoBySid(sid);
  if (!stream) {
    kLog.Info("InsertSlot stream info not found - sid: {}, w: {}, h: {}", sid, frame.format.width,
              frame.format.height);
    return;
  }
  LogInsertion("InsertSlotStart", *stream, frame);

  auto slot = std::make_unique<RegionSlot>(
      sid, m_serverName, CalculateCapacityByResolutions(stream->resolutions), m_multiBufferNumber);
  if (slot->Update(frame, encrypt) != RegionSlot::Result::kWritten) return;

  const ShareMemoryDiff diff{.sid = sid,
                             .uid = stream->uid,
                             .bufferSize = slot->BufferSize(),
                             .isScreen = stream->isScreen,
                             .path = slot->Name(),
                             .bufferNumber = m_multiBufferNumber};
  RemoveConflictingShareMemory(diff);
  m_slots.emplace(sid, SlotType{.diff = diff, .slot = std::move(slot), .written = true});
  LogInsertion("InsertSlotDone", *stream, frame);

  EmitShareMemoryUpdate(ShareMemoryOperation::kAdd, {diff});
  kLog.Info("NotifyClientAddShareMemory - sid: {}, uid: {}, bufferSize: {}, isScreen: {}, path: {}", diff.sid,
            diff.uid, diff.bufferSize, diff.isScreen, diff.path);
}

void VideoFrameSlots::RemoveConflictingShareMemory(const ShareMemoryDiff& added) const {
  if (added.isScreen) return;
  for (const auto& [sid, entry] : m_slots) {
    if (entry.diff.uid != added.uid || entry.diff.isScreen) continue;
    EmitShareMemoryUpdate(ShareMemoryOperation::kRemove, {entry.diff});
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
