#include "addons/halvoran-vireo/src/frames/StreamDataManager.h"

#include "addons/halvoran-vireo/src/Log.h"

namespace HALVORAN_VIREO::slots {
namespace {

ShareMemoryDiff RemoveDiff(const StreamInfo& stream) {
  return {.sid = stream.sid, .uid = stream.uid, .isScreen = stream.isScreen};
}

}  // namespace

std::string WithoutScreenSuffix(std::string uid) {
  for (size_t at = 0; (at = uid.find(kScreenSuffix, at)) != std::string::npos;) {
    uid.erase(at, kScreenSuffix.size());
  }
  return uid;
}

std::string UidKey(const std::string& uid, bool isScreen) {
  return WithoutScreenSuffix(uid).append(isScreen ? kScreenSuffix : "");
}

void StreamDataManager::UpdateStream(const std::string& sid, const std::string& uid, bool hasVideo,
                                     bool hasAudio, bool isScreen,
                                     const std::vector<Resolution>& resolutions) {
  const std::string key = UidKey(uid, isScreen);
  kLog.Info(
      "UpdateStream - uid: {}, uid key: {}, sid: {}, hasVideo: {}, hasAudio: {}, isScreen: {}, resolutions: "
      "{}",
      uid, key, sid, hasVideo, hasAudio, isScreen, resolutions.size());

  const std::scoped_lock lock(m_mutex);
  m_records[sid] = {key, sid, hasVideo, hasAudio, isScreen, resolutions};
  m_sidByUidKey[key] = sid;
}

void StreamDataManager::RemoveStream(const std::string& sid) {
  const std::scoped_lock lock(m_mutex);
  const auto record = m_records.extract(sid);
  if (!record) {
    kLog.Info("RemoveStream not found - sid: {}", sid);
    return;
  }
  const std::string& key = record.mapped().uid;
  if (const auto entry = m_sidByUidKey.find(key); entry != m_sidByUidKey.end() && entry->second == sid) {
    m_sidByUidKey.erase(entry);
  }
  kLog.Info("RemoveStream - sid: {}, uid: {}", sid, key);
}

void StreamDataManager::Clear() {
  const std::scoped_lock lock(m_mutex);
  m_records.clear();
  m_sidByUidKey.clear();
}

std::optional<StreamInfo> StreamDataManager::FindStreamInfoBySid(const std::string& sid) const {
  const std::scoped_lock lock(m_mutex);
  return RecordOf(sid);
}

std::optional<StreamInfo> StreamDataManager::FindStreamInfoByUid(const std::string& uidKey) const {
  const std::scoped_lock lock(m_mutex);
  const auto entry = m_sidByUidKey.find(uidKey);
  return entry == m_sidByUidKey.end() ? std::nullopt : RecordOf(entry->second);
}

std::vector<ShareMemoryDiff> StreamDataManager::GetRemoveDiffsBySid(const std::string& sid) const {
  const std::optional stream = FindStreamInfoBySid(sid);
  if (!stream) return {};
  return {RemoveDiff(*stream)};
}

std::vector<ShareMemoryDiff> StreamDataManager::GetRemoveDiffsByUid(const std::string& uid) const {
  std::vector<ShareMemoryDiff> diffs;
  for (const std::string& key : {uid, uid + std::string(kScreenSuffix)}) {
    const std::optional stream = FindStreamInfoByUid(key);
    if (stream && !stream->sid.empty()) diffs.push_back(RemoveDiff(*stream));
  }
  return diffs;
}

void StreamDataManager::AddPreviewStream() {
  std::unique_lock lock(m_mutex);
  m_previewStreamId = "__preview_stream__" + std::to_string(m_previewStreamCounter++);
  const std::string sid = m_previewStreamId;
  lock.unlock();

  kLog.Info("AddPreviewStream - stream id: {}", sid);
  UpdateStream(sid, "", /*hasVideo=*/true, /*hasAudio=*/true, /*isScreen=*/false, {});
}

void StreamDataManager::RemovePreviewStream() {
  std::unique_lock lock(m_mutex);
  const std::string sid = m_previewStreamId;
  lock.unlock();

  EmitShareMemoryUpdate(ShareMemoryOperation::kRemove, GetRemoveDiffsBySid(sid));
  kLog.Info("RemovePreviewStream - stream id: {}", sid);
  RemoveStream(sid);
}

std::optional<StreamInfo> StreamDataManager::RecordOf(const std::string& sid) const {
  const auto record = m_records.find(sid);
  if (record == m_records.end()) return std::nullopt;
  return record->second;
}

}  // namespace HALVORAN_VIREO::slots
