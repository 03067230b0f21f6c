#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "addons/halvoran-vireo/src/frames/ShareMemoryUpdate.h"

namespace HALVORAN_VIREO::slots {

/// A user may send a camera and a screen at once, so a screen's uid key is the user id followed by this.
inline constexpr std::string_view kScreenSuffix = "_screen_suffix";

/// The user id in a uid key.
std::string WithoutScreenSuffix(std::string uid);

/// What a user's camera or screen stream is filed under. `uid` may be a uid key itself.
std::string UidKey(const std::string& uid, bool isScreen);

struct StreamInfo {
  std::string uid;  ///< The uid key.
  std::string sid;
  bool hasVideo = false;
  bool hasAudio = false;
  bool isScreen = false;
  std::vector<Resolution> resolutions;
};

/// The streams that the engine has announced, and the local preview. A frame names only its user; this
/// is where it finds its stream. Reached through `Singleton<StreamDataManager>`, from any thread.
class StreamDataManager {
 public:
  /// Enters or replaces the record of `sid` and makes it the stream that its uid key finds.
  void UpdateStream(const std::string& sid, const std::string& uid, bool hasVideo, bool hasAudio,
                    bool isScreen, const std::vector<Resolution>& resolutions);

  /// A newer stream of the same user can still be found afterwards.
  void RemoveStream(const std::string& sid);

  void Clear();

  std::optional<StreamInfo> FindStreamInfoBySid(const std::string& sid) const;
  std::optional<StreamInfo> FindStreamInfoByUid(const std::string& uidKey) const;

  /// What to announce with `kRemove` to withdraw one stream's region, or those of a user's camera and screen.
  std::vector<ShareMemoryDiff> GetRemoveDiffsBySid(const std::string& sid) const;
  std::vector<ShareMemoryDiff> GetRemoveDiffsByUid(const std::string& uid) const;

  /// Enters the preview under the empty uid. Each preview has a stream id of its own, so its frames never
  /// land in the slot of an earlier one.
  void AddPreviewStream();

  /// Announces the removal of the latest preview's region, and removes its record.
  void RemovePreviewStream();

 private:
  /// Needs `m_mutex`.
  std::optional<StreamInfo> RecordOf(const std::string& sid) const;

  mutable std::mutex m_mutex;  ///< Guards everything below.
  std::unordered_map<std::string, StreamInfo> m_records;
  std::unordered_map<std::string, std::string> m_sidByUidKey;
  std::string m_previewStreamId;
  uint64_t m_previewStreamCounter = 0;
};

}  // namespace HALVORAN_VIREO::slots
