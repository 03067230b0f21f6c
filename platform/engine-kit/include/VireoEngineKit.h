#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/include/Export.h"
#include "platform/engine-kit/include/VireoDeviceManagers.h"
#include "platform/engine-kit/include/VireoEngineDelegate.h"
#include "platform/engine-kit/include/VireoObservers.h"
#include "platform/engine-kit/include/VireoTypes.h"

namespace platform::engine_kit {

/// The meeting engine. The seven static functions are all that its library exports, so another
/// engine, or a test's fake, takes its place by defining them.
///
/// Every function may be called on any thread, and answers a `VireoResult`. Except for the pushes,
/// the pull and the device managers, a call may wait for a callback that is running: hold no lock
/// during it that the delegate or an observer takes. Settings outlast a leave.
class VireoEngineKit {
 public:
  virtual ~VireoEngineKit() = default;

  /// The process's one engine, made by the first call; null when it cannot be made. The delegate
  /// and every observer must live until `destroy` returns.
  HALVORAN_EXPORT static std::shared_ptr<VireoEngineKit> sharedEngineWithAppId(const std::string& appId,
                                                                               VireoEngineDelegate* delegate);

  /// Leaves the channel, frees the devices and ends the engine's threads, as the end of the
  /// process does too. No callback runs afterwards, and whoever still holds the engine gets
  /// `kVireoWrongState` from it. Not to be called from a callback.
  HALVORAN_EXPORT static void destroy();

  HALVORAN_EXPORT static std::string getSdkVersion();

  // Settings for an engine that crosses a network. The local engine accepts them, to no effect.

  HALVORAN_EXPORT static int setVendorType(int32_t type);
  HALVORAN_EXPORT static void setHostName(const std::string& host);
  HALVORAN_EXPORT static void setLogReportContext(const std::string& projectKey, const std::string& deviceId);
  HALVORAN_EXPORT static void setDnsResults(const std::map<std::string, std::string>& addresses);
  virtual int SetAppVersion(const std::string& version) = 0;
  virtual int setSendVideoMaxKbps(uint32_t kbps) = 0;
  virtual int setSendScreenMaxKbps(uint32_t kbps) = 0;

  // The channel.

  /// Meets everybody with the same app id and channel name. The channel name and the uid are any
  /// texts of 1 to 255 bytes. The local engine has no use for `key`, `info` and `traceId`.
  virtual int joinChannelByKey(const std::string& key, const std::string& channelName,
                               const std::string& info, const std::string& uid,
                               const std::string& traceId) = 0;
  /// Also ends a screen's publication. Nothing about the meeting is reported once this returns,
  /// not even the end of its streams. `completion`, when set, gets the last statistics.
  virtual int leaveChannel(const std::function<void(const VireoStats&)>& completion) = 0;
  /// Cuts the connection to the other users without leaving, until `connect`.
  virtual int disconnect() = 0;
  virtual int connect() = 0;
  virtual int setClientRole(VireoClientRole role, const std::string& key) = 0;

  // What is sent. Everything starts enabled and unmuted.

  /// The camera and the reception of all video.
  virtual int enableVideo() = 0;
  virtual int disableVideo() = 0;
  /// The microphone and the reception of all sound.
  virtual int enableAudio() = 0;
  virtual int disableAudio() = 0;
  /// Disabling frees the device; muting leaves it running and sends nothing.
  virtual int enableLocalVideo(bool enable) = 0;
  virtual int enableLocalAudio(bool enable) = 0;
  virtual int muteLocalVideoStream(bool mute) = 0;
  virtual int muteLocalAudioStream(bool mute) = 0;
  /// Up to eight sizes in which to offer the camera. None means 1280 by 720 at 30 frames a second.
  virtual int forceSetVideoProfiles(const std::vector<VireoVideoSolution>& profiles) = 0;

  // What is received.

  /// Whether streams that appear from now on are subscribed to at once. On at first.
  virtual int enableAutoSubscribe(bool enable) = 0;
  virtual int subscribeStream(const std::string& streamId, const VireoSubscribeConfig& config) = 0;
  virtual int unsubscribe(const std::string& streamId) = 0;
  /// These hold back both of a user's streams and leave the subscriptions as they are. The "all"
  /// forms also hold for users who come later, and replace every choice made for a single user.
  virtual int muteAllRemoteVideoStreams(bool mute) = 0;
  virtual int muteAllRemoteAudioStreams(bool mute) = 0;
  virtual int muteRemoteVideoStream(const std::string& uid, bool mute) = 0;
  virtual int muteRemoteAudioStream(const std::string& uid, bool mute) = 0;

  // The local pictures, which reach the video observer with an empty uid.

  /// Runs the camera and shows it, in a channel or not.
  virtual int startPreview() = 0;
  virtual int stopPreview() = 0;
  /// Shows the camera while it is published. Off at first.
  virtual int enableLocalPreview(bool enable) = 0;
  /// Shows the screen while it is published. Off at first.
  virtual int setLocalScreenFrameCallback(bool enable) = 0;

  // The screen. A push copies what it keeps and never waits for a receiver.

  /// Before a join, it takes effect with the join. Refused for the audience.
  virtual int publishScreen(bool withAudio) = 0;
  virtual int unpublishScreen() = 0;
  virtual int pushScreenFrame(const VireoScreenFrameData& frame) = 0;
  /// Sound is 48000 Hz, mono or stereo, here and below.
  virtual int pushScreenAudioFrame(const VireoScreenAudioFrameData& frame) = 0;

  // The caller in the place of the camera, or of the microphone and the speaker.

  virtual int setExternalVideoSource(bool enable) = 0;
  virtual int pushExternalVideoFrame(const VireoVideoFrameData& frame) = 0;
  virtual int setExternalAudioSource(bool enable, int sampleRate, uint32_t recordChannels,
                                     uint32_t playoutChannels) = 0;
  /// `samples` counts 16-bit samples per channel. A pull fills what is missing with silence.
  virtual int pushExternalAudioFrame(const int8_t* data, int samples) = 0;
  virtual int pullExternalAudioFrame(int8_t* data, int samples) = 0;

  // One observer of each kind; null takes it away. An unregister takes `observer` away if it is still
  // the one registered, and once it returns no call of it is under way on another thread or follows,
  // so that the observer may go; `VireoObserverBinding.h` holds one for its life.

  virtual int registerVideoFrameObserver(VireoVideoFrameObserver* observer) = 0;
  virtual int registerAudioFrameObserver(VireoAudioFrameObserver* observer) = 0;
  virtual int setAudioDeviceObserver(AudioDeviceObserver* observer) = 0;
  virtual void unregisterVideoFrameObserver(VireoVideoFrameObserver* observer) = 0;
  virtual void unregisterAudioFrameObserver(VireoAudioFrameObserver* observer) = 0;
  virtual void unregisterAudioDeviceObserver(AudioDeviceObserver* observer) = 0;

  /// The managers live as long as the engine object.
  virtual VireoAudioDeviceManager& getAudioDeviceManager() = 0;
  virtual VireoVideoDeviceManager& getVideoDeviceManager() = 0;
};

}  // namespace platform::engine_kit
