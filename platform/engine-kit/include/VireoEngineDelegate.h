#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine-kit/include/VireoTypes.h"

namespace platform::engine_kit {

/// The tag of a log line that says why an operation failed; the other lines are tagged "kit".
inline constexpr const char* kVireoFailureTag = "kit failure";

/// Hears what happens in a meeting. Every method is optional.
///
/// Calls come on the kit's threads. `elapsed` is the milliseconds since the join, or 0 before it.
/// Those marked "network" belong to an engine that crosses one; the local engine never sends them.
class VireoEngineDelegate {
 public:
  virtual ~VireoEngineDelegate() = default;

  /// The codes are a `VireoWarning` and a `VireoResult`.
  virtual void didOccurWarning(int64_t /*code*/) {}
  virtual void didOccurError(int64_t /*code*/) {}
  /// A line of the engine's log, tagged "kit", or `kVireoFailureTag` when it says why an operation failed.
  virtual void didLogReport(const std::string& /*tag*/, const std::string& /*content*/) {}

  // The local user's connection.

  virtual void didJoinChannel(const std::string& /*channel*/, const std::string& /*uid*/,
                              int64_t /*elapsed*/) {}
  /// After `disconnect`. Everybody else has been reported gone.
  virtual void connectionDidInterrupted() {}
  /// After a `connect` that worked.
  virtual void didRejoinChannel(const std::string& /*channel*/, const std::string& /*uid*/,
                                int64_t /*elapsed*/) {}
  /// After a `connect` that failed.
  virtual void connectionDidLost() {}
  /// Network.
  virtual void websocketDisconnect() {}

  // The other users. A user who is already muted or disabled is reported so right after joining.

  virtual void didJoinedOfUid(const std::string& /*uid*/, int64_t /*elapsed*/) {}
  /// Follows the removal of the user's streams.
  virtual void didOfflineOfUid(const std::string& /*uid*/, VireoUserOfflineReason /*reason*/) {}
  virtual void didVideoMuted(bool /*muted*/, const std::string& /*uid*/) {}
  virtual void didAudioMuted(bool /*muted*/, const std::string& /*uid*/) {}
  virtual void didVideoEnabled(bool /*enabled*/, const std::string& /*uid*/) {}
  virtual void didAudioEnabled(bool /*enabled*/, const std::string& /*uid*/) {}
  virtual void didLocalVideoEnabled(bool /*enabled*/, const std::string& /*uid*/) {}
  virtual void didLocalAudioEnabled(bool /*enabled*/, const std::string& /*uid*/) {}

  // Streams, the local user's own included. Frames come only between the first two calls.

  virtual void didStreamAdded(const VireoStream& /*stream*/) {}
  virtual void didStreamRemoved(const VireoStream& /*stream*/) {}
  /// Answers every subscription, automatic or not, and every `unsubscribe` (with both flags off).
  virtual void didStreamSubscribed(VireoSubscribeState /*state*/, const std::string& /*streamId*/,
                                   const VireoSubscribeConfig& /*config*/) {}
  /// A remote stream's picture differs in size or rotation from the one before it.
  virtual void didStreamSizeChange(const std::string& /*uid*/, int32_t /*width*/, int32_t /*height*/,
                                   int32_t /*rotation*/) {}

  // Once each time a local source comes on, and once for each remote stream.

  virtual void firstLocalVideoFrameWithSize(VireoSize /*size*/, int64_t /*elapsed*/) {}
  virtual void firstLocalScreenFrameWithSize(VireoSize /*size*/, int64_t /*elapsed*/) {}
  virtual void firstLocalAudioFrame(int64_t /*elapsed*/) {}
  virtual void firstRemoteVideoFrameOfUid(const std::string& /*uid*/, VireoSize /*size*/,
                                          int64_t /*elapsed*/) {}
  virtual void firstRemoteScreenFrameOfUid(const std::string& /*uid*/, VireoSize /*size*/,
                                           int64_t /*elapsed*/) {}
  virtual void firstRemoteAudioFrameOfUid(const std::string& /*uid*/, int64_t /*elapsed*/) {}

  // Reports while in a channel.

  /// Once a second.
  virtual void reportRtcStats(const VireoStats& /*stats*/) {}
  /// Four times a second, with the users whose sound was sent or received since the last report.
  /// `totalVolume` is that of the loudest.
  virtual void reportAudioVolumeIndicationOfSpeakers(const std::vector<VireoAudioVolumeInfo>& /*speakers*/,
                                                     int64_t /*totalVolume*/) {}
  /// Network.
  virtual void networkQuality(const std::string& /*uid*/, int64_t /*txQuality*/, int64_t /*rxQuality*/) {}
};

}  // namespace platform::engine_kit
