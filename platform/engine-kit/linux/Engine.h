#pragma once

#include <atomic>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/include/Mutex.h"
#include "platform/engine-kit/include/VireoEngineKit.h"
#include "platform/engine-kit/linux/Callbacks.h"
#include "platform/engine-kit/linux/Devices.h"
#include "platform/engine-kit/linux/EventLoop.h"
#include "platform/engine-kit/linux/Meeting.h"
#include "platform/engine-kit/linux/Reception.h"
#include "platform/engine-kit/linux/Sound.h"

namespace platform::engine_kit {

/// The local engine. An operation changes a setting on the engine's thread; what the devices and
/// the meeting should be doing is then derived from all settings together, in `Apply`.
class Engine final : public VireoEngineKit, private Devices::Client {
 public:
  /// Meets the engines that are given the same `folder`; without one, where `Rendezvous::DefaultFolder` says
  /// at each join. Throws `std::system_error`.
  Engine(std::string appId, VireoEngineDelegate* delegate, std::filesystem::path folder = {});
  ~Engine() override;

  void Shutdown();

  int SetAppVersion(const std::string&) override { return kVireoOk; }
  int setSendVideoMaxKbps(uint32_t) override { return kVireoOk; }
  int setSendScreenMaxKbps(uint32_t) override { return kVireoOk; }

  int joinChannelByKey(const std::string& key, const std::string& channelName, const std::string& info,
                       const std::string& uid, const std::string& traceId) override;
  int leaveChannel(const std::function<void(const VireoStats&)>& completion) override;
  int disconnect() override;
  int connect() override;
  int setClientRole(VireoClientRole role, const std::string& key) override;

  int enableVideo() override { return Set(m_flags.videoEnabled, true); }
  int disableVideo() override { return Set(m_flags.videoEnabled, false); }
  int enableAudio() override { return Set(m_flags.audioEnabled, true); }
  int disableAudio() override { return Set(m_flags.audioEnabled, false); }
  int enableLocalVideo(bool enable) override { return Set(m_flags.localVideoEnabled, enable); }
  int enableLocalAudio(bool enable) override { return Set(m_flags.localAudioEnabled, enable); }
  int muteLocalVideoStream(bool mute) override { return Set(m_flags.videoMuted, mute); }
  int muteLocalAudioStream(bool mute) override { return Set(m_flags.audioMuted, mute); }
  int forceSetVideoProfiles(const std::vector<VireoVideoSolution>& profiles) override;

  int enableAutoSubscribe(bool enable) override { return Set(m_reception.autoSubscribe, enable); }
  int subscribeStream(const std::string& streamId, const VireoSubscribeConfig& config) override;
  int unsubscribe(const std::string& streamId) override { return subscribeStream(streamId, {}); }
  int muteAllRemoteVideoStreams(bool mute) override;
  int muteAllRemoteAudioStreams(bool mute) override;
  int muteRemoteVideoStream(const std::string& uid, bool mute) override;
  int muteRemoteAudioStream(const std::string& uid, bool mute) override;

  int startPreview() override { return Set(m_previewing, true); }
  int stopPreview() override { return Set(m_previewing, false); }
  int enableLocalPreview(bool enable) override { return Set(m_showPublished.camera, enable); }
  int setLocalScreenFrameCallback(bool enable) override { return Set(m_showPublished.screen, enable); }

  int publishScreen(bool withAudio) override;
  int unpublishScreen() override { return Set(m_screenOn, false); }
  int pushScreenFrame(const VireoScreenFrameData& frame) override;
  int pushScreenAudioFrame(const VireoScreenAudioFrameData& frame) override;

  int setExternalVideoSource(bool enable) override { return Set(m_externalVideo, enable); }
  int pushExternalVideoFrame(const VireoVideoFrameData& frame) override;
  int setExternalAudioSource(bool enable, int sampleRate, uint32_t recordChannels,
                             uint32_t playoutChannels) override;
  int pushExternalAudioFrame(const int8_t* data, int samples) override;
  int pullExternalAudioFrame(int8_t* data, int samples) override;

  int registerVideoFrameObserver(VireoVideoFrameObserver* observer) override {
    return Register(m_callbacks.videoObserver, observer);
  }
  int registerAudioFrameObserver(VireoAudioFrameObserver* observer) override {
    return Register(m_callbacks.audioObserver, observer);
  }
  int setAudioDeviceObserver(AudioDeviceObserver* observer) override {
    return Register(m_callbacks.deviceObserver, observer);
  }
  void unregisterVideoFrameObserver(VireoVideoFrameObserver* observer) override {
    m_callbacks.videoObserver.Remove(observer);
  }
  void unregisterAudioFrameObserver(VireoAudioFrameObserver* observer) override {
    m_callbacks.audioObserver.Remove(observer);
  }
  void unregisterAudioDeviceObserver(AudioDeviceObserver* observer) override {
    m_callbacks.deviceObserver.Remove(observer);
  }

  VireoAudioDeviceManager& getAudioDeviceManager() override { return m_devices.Audio(); }
  VireoVideoDeviceManager& getVideoDeviceManager() override { return m_devices.Video(); }

 private:
  /// Where one source's pictures wait for the engine's thread.
  struct Inlet {
    FramePool pool;
    std::atomic<int> waiting = 0;
    bool reported = false;  ///< The first picture since the source came on.
    /// The pushers', who may be several at once.
    platform::Mutex mutex;
    std::optional<Picture> last GUARDED_BY(mutex);  ///< What was handed over last.
  };

  /// Runs `change` and then `Apply` on the engine's thread, and answers what `change` answered.
  int Change(const std::function<int()>& change);

  /// Off the engine's thread, since replacing an observer waits for its call on the speaker's thread,
  /// which may be waiting for the engine.
  template <typename Observer>
  int Register(platform::ObserverList<Observer>& observers, Observer* observer) {
    const int result = Change([] { return kVireoOk; });  // Wrong once the engine has been destroyed.
    if (result == kVireoOk) observers.Replace(observer);
    return result;
  }

  template <typename Setting, typename Value>
  int Set(Setting& setting, Value value) {
    return Change([&] {
      setting = value;
      return kVireoOk;
    });
  }

  /// Reports the end of a join, or of a connect when `again`, and answers `result`. A failed join ends the
  /// meeting.
  int OnEntered(int result, bool again);
  void Apply();
  /// From the first time that the meeting has entered its channel, which a join may wait for.
  bool IsInChannel() const;
  bool IsBroadcasting() const;
  bool PublishesCamera() const;
  bool PublishesMicrophone() const;
  bool IsOn(StreamKind kind) const;
  DeviceNeeds Needs() const;
  Presence WantedPresence();
  int64_t Elapsed() const { return m_meeting ? m_meeting->Elapsed() : 0; }

  // On the source's thread, and then on the engine's.
  int PushVideo(StreamKind kind, const VireoVideoFrameData& frame);
  int PushAudio(StreamKind kind, const VireoAudioFrameData& frame);
  void OnLocalVideo(StreamKind kind, const Picture& picture);
  void OnLocalAudio(StreamKind kind, std::span<const int16_t> samples);

  void OnCameraFrame(const VireoVideoFrameData& frame) override;
  void OnMicrophoneBlock(const VireoAudioFrameData& block) override;
  void FillSpeaker(std::span<int16_t> samples) override;
  void OnDevicesChanged(const DeviceState& state) override;
  void OnDeviceFailed(VireoWarning warning) override;

  const std::string m_appId;
  const std::filesystem::path m_folder;

  // The settings. The atomic ones are also read by those who push and pull.
  UserFlags m_flags;
  Reception m_reception;
  VireoClientRole m_role = VireoClientRole::kBroadcaster;
  std::vector<VireoVideoSolution> m_profiles;
  PerStream<bool> m_showPublished;
  bool m_previewing = false;
  bool m_screenHasAudio = false;
  std::atomic<bool> m_screenOn = false;
  std::atomic<bool> m_externalVideo = false;
  std::atomic<int32_t> m_externalRecordChannels = 0;  // both 0 without an external source
  std::atomic<int32_t> m_externalPlayoutChannels = 0;

  PerStream<Inlet> m_inlets;
  std::atomic<int> m_soundWaiting = 0;
  bool m_soundReported = false;
  DeviceState m_deviceState;
  AudioMixer m_mixer;

  EventLoop m_loop;
  Callbacks m_callbacks;
  std::optional<Meeting> m_meeting;
  Devices m_devices;
};

}  // namespace platform::engine_kit
