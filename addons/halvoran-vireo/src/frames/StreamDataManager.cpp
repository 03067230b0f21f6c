/*
 * Files the known streams by stream id, with a second index from user and kind to the id announced
 * last. `UpdateStream` writes both under one lock, and lookups by user go through the index to the
 * record. Lookups hand out copies, so callers can use them without the lock. The local preview is
 * an ordinary record with an empty uid, and its removal is announced before the record goes.
 */
#include "addons/halvoran-vireo/src/frames/StreamDataManager.h"

#include <atomic>

#include "addons/halvoran-vireo/src/Events.h"
#include "addons/halvoran-vireo/src/Log.h"

namespace HALVORAN_VIREO::slots {
namespace {

ShareMemoryDiff RemoveDiff(const StreamInfo& stream) {
  // For the user "bob" the camera gives "bob" and the screen "bob_screen_suffix".
  return {.sid = stream.sid, .uid = UidKey(stream.uid, stream.isScreen), .isScreen = stream.isScreen};
}

}  // namespace

std::string UidKey(const std::string& uid, bool isScreen) {
  return isScreen ? uid + std::string(kScreenSuffix) : uid;
}

void StreamDataManager::UpdateStream(const std::string& sid, const std::string& uid, bool hasVideo,
                                     bool hasAudio, bool isScreen,
                                     const std::vector<Resolution>& resolutions) {
  const std::string key = UidKey(uid, isScreen);
  kLog.Info(
      "UpdateStream - uid: {}, uid key: {}, sid: {}, hasVideo: {}, hasAudio: {}, isScreen: {}, resolutions: "
      "{}",
      uid, key, sid, hasVideo, hasAudio, isScreen, resolutions.size());

  // The arguments may be those of the record that is replaced.
  StreamInfo record{uid, sid, hasVideo, hasAudio, isScreen, resolutions};
  const platform::MutexLock lock(m_mutex);
  // Redirects the user to this stream; an older one of the same kind keeps its record and can
  // still be found by its id.
  m_sidByUser[{record.uid, isScreen}] = record.sid;
  const std::string recordSid = record.sid;
  m_records[recordSid] = std::move(record);
}

void StreamDataManager::RemoveStream(const std::string& sid) {
  const platform::MutexLock lock(m_mutex);
  // Extracting takes the record out of the table but keeps it alive to the end of the function, so
  // `stream` stays valid below.
  const auto record = m_records.extract(sid);
  if (!record) {
    kLog.Info("RemoveStream not found - sid: {}", sid);
    return;
  }
  const StreamInfo& stream = record.mapped();
  // If stream A was followed by B for the same camera, the entry names B: removing A leaves it
  // alone, removing B erases it.
  if (const auto entry = m_sidByUser.find({stream.uid, stream.isScreen});
      entry != m_sidByUser.end() && entry->second == sid) {
    m_sidByUser.erase(entry);
  }
  kLog.Info("RemoveStream - sid: {}, uid: {}", sid, UidKey(stream.uid, stream.isScreen));
}

void StreamDataManager::Clear() {
  const platform::MutexLock lock(m_mutex);
  m_records.clear();
  m_sidByUser.clear();
}

std::optional<StreamInfo> StreamDataManager::FindStreamInfoBySid(const std::string& sid) const {
  const platform::MutexLock lock(m_mutex);
  return RecordOf(sid);
}

std::optional<StreamInfo> StreamDataManager::FindStreamInfoByUid(const std::string& uid,
                                                                 bool isScreen) const {
  const platform::MutexLock lock(m_mutex);
  const auto entry = m_sidByUser.find({uid, isScreen});
  return entry == m_sidByUser.end() ? std::nullopt : RecordOf(entry->second);
}

std::string StreamDataManager::FindSidByUid(const std::string& uid, bool isScreen) const {
  const platform::MutexLock lock(m_mutex);
  const auto entry = m_sidByUser.find({uid, isScreen});
  // An index entry can outlast its record, if the id was entered again for another user and then
  // removed, so the record is checked too.
  if (entry == m_sidByUser.end() || !m_records.contains(entry->second)) return {};
  return entry->second;
}

std::vector<ShareMemoryDiff> StreamDataManager::GetRemoveDiffsBySid(const std::string& sid) const {
  // The lookup takes the lock itself, so this must be called without it.
  const std::optional stream = FindStreamInfoBySid(sid);
  if (!stream) return {};
  return {RemoveDiff(*stream)};
}

std::vector<ShareMemoryDiff> StreamDataManager::GetRemoveDiffsByUid(const std::string& uid) const {
  std::vector<ShareMemoryDiff> diffs;
  // Camera first, then screen. Each lookup locks separately, so the two need not reflect the same
  // moment.
  for (const bool isScreen : {false, true}) {
    const std::optional stream = FindStreamInfoByUid(uid, isScreen);
    if (stream && !stream->sid.empty()) diffs.push_back(RemoveDiff(*stream));
  }
  return diffs;
}

void StreamDataManager::AddPreviewStream() {
  static constinit std::atomic<int> previewStreamCounter = 0;
  platform::MutexLock lock(m_mutex);
  // The counter is shared by the whole process and starts at 0, so the first id is
  // "__preview_stream__0".
  m_previewStreamId = "__preview_stream__" + std::to_string(previewStreamCounter++);
  const std::string sid = m_previewStreamId;
  // `UpdateStream` takes the same mutex, so it is released first; the local copy of the id serves
  // from here on.
  lock.Unlock();

  kLog.Info("AddPreviewStream - stream id: {}", sid);
  UpdateStream(sid, "", /*hasVideo=*/true, /*hasAudio=*/true, /*isScreen=*/false, {});
}

void StreamDataManager::RemovePreviewStream() {
  platform::MutexLock lock(m_mutex);
  const std::string sid = m_previewStreamId;
  lock.Unlock();

  // Must precede `RemoveStream`: the diff is built from the record, and without it the list would
  // be empty.
  Callback_shareMemoryUpdate()
      .set_op(ShareMemoryOperation::kRemove)
      .set_diffs(GetRemoveDiffsBySid(sid))
      .Emit();
  kLog.Info("RemovePreviewStream - stream id: {}", sid);
  RemoveStream(sid);
}

std::optional<StreamInfo> StreamDataManager::RecordOf(const std::string& sid) const {
  const auto record = m_records.find(sid);
  if (record == m_records.end()) return std::nullopt;
  return record->second;
}

}  // namespace HALVORAN_VIREO::slots
