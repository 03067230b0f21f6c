#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "addons/halvoran-vireo/src/Records.h"
#include "platform/base/include/Mutex.h"

namespace HALVORAN_VIREO::slots {

/// JavaScript tells a user's screen from their camera in a removal by this text after the user id.
inline constexpr std::string_view kScreenSuffix = "_screen_suffix";

/// The user id as a removal shows it. A peer chooses its own uid, so this is never parsed back: streams are
/// filed by (uid, kind), and a uid that ends in the suffix is just another uid.
std::string UidKey(const std::string& uid, bool isScreen);

struct StreamInfo {
  std::string uid;  ///< As the engine gave it.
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
  /// Enters or replaces the record of `sid` and makes it the stream that its user and kind find.
  void UpdateStream(const std::string& sid, const std::string& uid, bool hasVideo, bool hasAudio,
                    bool isScreen, const std::vector<Resolution>& resolutions);

  /// A newer stream of the same user can still be found afterwards.
  void RemoveStream(const std::string& sid);

  void Clear();

  std::optional<StreamInfo> FindStreamInfoBySid(const std::string& sid) const;
  /// The stream announced last for the user's camera, or for their screen.
  std::optional<StreamInfo> FindStreamInfoByUid(const std::string& uid, bool isScreen) const;
  /// Its stream id alone, for every frame: empty when there is no such stream.
  std::string FindSidByUid(const std::string& uid, bool isScreen) const;

  /// What to announce with `kRemove` to withdraw one stream's region, or those of a user's camera and screen.
  std::vector<ShareMemoryDiff> GetRemoveDiffsBySid(const std::string& sid) const;
  std::vector<ShareMemoryDiff> GetRemoveDiffsByUid(const std::string& uid) const;

  /// Enters the preview under the empty uid. Each preview of the process has a stream id of its own, so its
  /// frames never land in the slot of an earlier one.
  void AddPreviewStream();

  /// Announces the removal of the latest preview's region, and removes its record.
  void RemovePreviewStream();

 private:
  std::optional<StreamInfo> RecordOf(const std::string& sid) const REQUIRES(m_mutex);

  /// Taken with no other lock held, and held for no call out.
  mutable platform::Mutex m_mutex;
  std::unordered_map<std::string, StreamInfo> m_records GUARDED_BY(m_mutex);
  std::map<std::pair<std::string, bool>, std::string> m_sidByUser
      GUARDED_BY(m_mutex);  ///< By (uid, isScreen).
  std::string m_previewStreamId GUARDED_BY(m_mutex);
};

}  // namespace HALVORAN_VIREO::slots
