// The values that cross the engine kit's interface.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform::engine_kit {

/// Results of the kit's operations, and the codes of `didOccurError`.
enum VireoResult : int {
  kVireoOk = 0,
  kVireoFailed = -1,
  kVireoInvalidArgument = -2,
  /// The call does not fit the engine's state: a second join, a push to a source that is not on.
  kVireoWrongState = -3,
  kVireoNoSuchDevice = -4,
  /// Somebody in the channel already has this uid.
  kVireoUidInUse = -5,
};

/// The codes of `didOccurWarning`: a device that is listed and needed did not start.
enum VireoWarning : int {
  kVireoCameraFailed = 1,
  kVireoMicrophoneFailed = 2,
  kVireoSpeakerFailed = 3,
};

enum class VireoClientRole : int32_t {
  kBroadcaster = 1,  ///< Publishes and receives. The role that an engine starts with.
  kAudience = 2,     ///< Only receives.
};

enum class VireoUserOfflineReason : uint64_t {
  kQuit = 0,     ///< The user left the channel.
  kDropped = 1,  ///< The connection to the user ended without a goodbye.
};

enum class VireoSubscribeState : int64_t {
  kSuccess = 0,
  kStreamNotFound = 1,
};

/// How a camera picture is brought to the size of a profile.
enum class VireoScaleMode : int32_t {
  kFit = 0,      ///< Shrinks it until it fits, keeping its shape. Unknown modes do the same.
  kStretch = 1,  ///< Gives it exactly the profile's size.
  kCrop = 2,     ///< Cuts it to the profile's shape around its centre, then gives it that size.
};

/// One of the sizes in which a camera is offered to subscribers.
struct VireoVideoSolution {
  int64_t width = 0;
  int64_t height = 0;
  int64_t frameRate = 0;
  int64_t maxKbps = 0;
  VireoScaleMode scaleMode = VireoScaleMode::kFit;

  bool operator==(const VireoVideoSolution&) const = default;
};

/// What a user publishes: camera and microphone form one stream, a screen and its sound another.
struct VireoStream {
  std::string uid;
  std::string streamId;  ///< New for every publication.
  bool hasVideo = false;
  bool hasAudio = false;
  bool isScreen = false;
  std::vector<VireoVideoSolution> streamProfiles;  ///< Empty for a screen.

  bool operator==(const VireoStream&) const = default;
};

struct VireoSubscribeConfig {
  bool subVideo = false;
  bool subAudio = false;
  /// Index into the stream's profiles; one that is out of range means the nearest.
  int64_t videoIndex = 0;

  bool operator==(const VireoSubscribeConfig&) const = default;
};

/// An I420 picture. The planes belong to whoever hands it over and last only for that call.
struct VireoVideoFrameData {
  int64_t type = 0;  ///< 0, for I420, is the only type.
  uint64_t timestampMs = 0;
  int32_t width = 0;
  int32_t height = 0;
  int32_t rotation = 0;  ///< Degrees clockwise: 0, 90, 180 or 270.
  int32_t yStride = 0;
  int32_t uStride = 0;
  int32_t vStride = 0;
  const uint8_t* yBuffer = nullptr;
  const uint8_t* uBuffer = nullptr;
  const uint8_t* vBuffer = nullptr;
  /// Shows what the frame handed over before it showed, so that the kit may hand that on again without
  /// reading these planes.
  bool isUnchanged = false;
};
using VireoScreenFrameData = VireoVideoFrameData;

/// A block of interleaved sound, which lasts only for the call that hands it over.
struct VireoAudioFrameData {
  int64_t type = 0;     ///< 0, for signed 16-bit samples, is the only type.
  int32_t samples = 0;  ///< Per channel.
  int32_t channels = 0;
  int32_t sampleRate = 0;
  const void* buffer = nullptr;
};
using VireoScreenAudioFrameData = VireoAudioFrameData;

struct VireoAudioVolumeInfo {
  std::string uid;
  int64_t volume = 0;  ///< The loudest sample since the last report, from 0 to 255.
};

struct VireoSize {
  double width = 0;
  double height = 0;
};

/// Totals count from the join and wrap around; rates cover the time since the last report.
struct VireoStats {
  uint32_t duration = 0;  ///< Seconds.
  uint32_t txBytes = 0;
  uint32_t rxBytes = 0;
  uint32_t txKBitRate = 0;
  uint32_t rxKBitRate = 0;
  uint32_t txAudioKBitrate = 0;
  uint32_t rxAudioKBitrate = 0;
  uint32_t txVideoKBitrate = 0;
  uint32_t rxVideoKBitrate = 0;
  uint32_t users = 0;        ///< The local user included.
  double cpuAppUsage = 0;    ///< This process's share of all cores, in percent.
  double cpuTotalUsage = 0;  ///< The whole machine's, in percent.
};

}  // namespace platform::engine_kit
