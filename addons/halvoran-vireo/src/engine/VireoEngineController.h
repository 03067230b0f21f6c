#pragma once

#include <atomic>
#include <concepts>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <type_traits>
#include <vector>

#include "addons/halvoran-vireo/src/Records.h"
#include "addons/halvoran-vireo/src/engine/FrameObservers.h"
#include "addons/halvoran-vireo/src/engine/ILogEventHandler.h"
#include "addons/halvoran-vireo/src/engine/Kit.h"
#include "addons/halvoran-vireo/src/engine/VireoAudioDeviceObserver.h"
#include "addons/halvoran-vireo/src/engine/VireoEngineEventDelegate.h"
#include "platform/engine-kit/include/VireoObserverBinding.h"

namespace HALVORAN_VIREO {

namespace slots {
class VideoFrameSlots;
}

/// The one gateway to the engine kit.
///
/// An operation reports itself to JavaScript, writes its log line and sends the kit one message, whose
/// result it answers unless its comment says otherwise. Without an engine a message counts as 0.
/// Operations belong to the JavaScript thread, except those marked "any thread".
/// The controller lives as long as the process.
class VireoEngineController final : public ILogEventHandler, public IAudioDeviceObserver {
 public:
  // The engine and the channel (ControllerCore.cpp).

  /// Makes the engine and fresh frame slots, unless there is an engine. Always 0.
  int initEngine(const std::string& appId, const std::string& serverName, bool enableRtcLog);
  /// Leaves the channel and ends the engine. The frame slots stay until the next engine. Always 0.
  int destroy();
  /// The token goes to the kit and nowhere else.
  int joinChannel(const std::string& token, const std::string& channelId, const std::string& uid,
                  const std::string& info, const std::string& traceId);
  int leaveChannel();
  /// Both always 0.
  int connect();
  int disconnect();

  /// The local user's uid from a join until the leave, otherwise empty. Any thread.
  std::string GetHostUserID() const;
  const std::string& GetServerName() const { return m_serverName; }
  /// Null before the first engine. Any thread.
  std::shared_ptr<slots::VideoFrameSlots> GetFrameSlots() const;

  void enableRtcLog(bool enable);
  /// Counts from the next engine on.
  void enableFrameEncrypt(bool enable);
  bool onLog(const char* tag, const char* content) override;

  // Settings that need no engine.
  static std::string getRTCSDKVersion();
  static int setVendorType(VireoVendorType type);
  static void setHostName(const std::string& host);
  /// Always 0.
  static int setLogReportContext(const std::string& projectKey, const std::string& deviceID);
  static void setDnsResults(const std::map<std::string, std::string>& addresses);

  // What is sent and received (ControllerMedia.cpp).

  int enableVideo();
  int disableVideo();
  int enableAudio();
  int disableAudio();
  int enableLocalVideo(bool enable);
  int enableLocalAudio(bool enable);
  int muteLocalVideoStream(bool mute);
  int muteLocalAudioStream(bool mute);
  int muteAllRemoteVideoStreams(bool mute);
  int muteAllRemoteAudioStreams(bool mute);
  int muteRemoteVideoStream(const std::string& uid, bool mute);
  int muteRemoteAudioStream(const std::string& uid, bool mute);
  int setClientRole(ClientRole role);
  int forceSetVideoProfiles(const std::vector<Resolution>& profiles);
  int setSendVideoDynamicBitRate(uint32_t bitRate);
  int setSendScreenDynamicBitRate(uint32_t bitRate);
  /// Only logged. Always 0.
  static int setAudioProfile(AudioProfileType profile);
  /// Always 0.
  int setAppVersion(const std::string& version);

  // Streams and their frames (ControllerStreams.cpp).

  /// These six always answer 0. A subscription's outcome comes as an event.
  int subscribe(const std::string& streamID, bool subAudio, bool subVideo, int index);
  int unsubscribe(const std::string& streamID);
  int enableAutoSubscribe(bool isAuto);
  int enableLocalPreview();
  int disableLocalPreview();
  int setLocalScreenFrameCallback(bool enable);

  /// The preview is a stream of its own in the stream table, until it is stopped or a channel is joined.
  int startPreview();
  int stopPreview();

  int publishScreen(bool enableAudio);
  int unpublishScreen();

  /// Only these users' camera frames reach shared memory from now on. An empty list admits everybody.
  void FilterUserFrame(const std::vector<std::string>& uids) const;
  /// Destroys the regions that JavaScript has let go of.
  void doUpdateShareMemory(ShareMemoryOperation op, const std::vector<ShareMemoryDiff>& diffs) const;

  // Pictures and sound that do not come from the kit's own devices. Any thread.
  int pushScreenFrame(const kit::VireoScreenFrameData& frame);
  int pushScreenAudioFrame(const kit::VireoScreenAudioFrameData& block);
  int setExternalVideoSource(bool enable);
  int pushExternalVideoFrame(const kit::VireoVideoFrameData& frame);
  int setExternalAudioSource(bool enable, int sampleRate, uint32_t recordChannels, uint32_t playoutChannels);
  int pushExternalAudioFrame(const int8_t* data, int samples);
  int pullExternalAudioFrame(int8_t* data, int samples);

  // The engine's devices (ControllerDevices.cpp). Any thread.

  /// The lists leave out nameless devices, aliases of the default and another program's virtual device.
  std::vector<DeviceInfo> getVideoDevices();
  std::vector<DeviceInfo> getPlaybackDevices();
  std::vector<DeviceInfo> getRecordingDevices();
  /// The id of the device in use; empty when there is none.
  std::string getVideoDevice();
  std::string getPlaybackDevice();
  std::string getRecordingDevice();
  int setVideoDevice(const std::string& deviceID);
  int setPlaybackDevice(const std::string& deviceID);
  int setRecordingDevice(const std::string& deviceID);
  int setPlaybackDeviceVolume(int vol);
  int setRecordingDeviceVolume(int vol);
  int getPlaybackDeviceVolume(uint32_t* vol);
  int getRecordingDeviceVolume(uint32_t* vol);

  /// The callbacks run on the kit's threads. Any of them may be empty.
  using DeviceCallback = std::function<void()>;
  void setAudioDeviceObserver(const DeviceCallback& onRecordStart, const DeviceCallback& onRecordStop,
                              const DeviceCallback& onPlayoutStart, const DeviceCallback& onPlayoutStop);
  void OnAudioDeviceRecordStart() override { notify(m_onRecordStart); }
  void OnAudioDeviceRecordStop() override { notify(m_onRecordStop); }
  void OnAudioDevicePlayoutStart() override { notify(m_onPlayoutStart); }
  void OnAudioDevicePlayoutStop() override { notify(m_onPlayoutStop); }

 private:
  /// Sends one message to the engine or to one of its device managers.
  template <typename Receiver, typename Result, typename... Parameters>
  Result send(Result (Receiver::*message)(Parameters...), std::type_identity_t<Parameters>... arguments) {
    const std::shared_ptr<kit::VireoEngineKit> engine = read(m_engine);
    if (!engine) return {};
    if constexpr (std::same_as<Receiver, kit::VireoAudioDeviceManager>) {
      return (engine->getAudioDeviceManager().*message)(arguments...);
    } else if constexpr (std::same_as<Receiver, kit::VireoVideoDeviceManager>) {
      return (engine->getVideoDeviceManager().*message)(arguments...);
    } else {
      return (*engine.*message)(arguments...);
    }
  }

  // The kit may wait for a callback that needs `m_mutex`, so it is held only to copy a value in or out.
  template <typename T>
  T read(const T& guarded) const {
    const std::scoped_lock lock(m_mutex);
    return guarded;
  }
  template <typename T>
  void write(T& guarded, std::type_identity_t<T> value) {
    const std::scoped_lock lock(m_mutex);
    std::swap(guarded, value);
  }

  void notify(const DeviceCallback& guarded) const;

  mutable std::mutex m_mutex;  ///< Guards the members down to the blank line.
  std::shared_ptr<kit::VireoEngineKit> m_engine;
  std::shared_ptr<slots::VideoFrameSlots> m_frameSlots;
  std::string m_hostUserID;
  DeviceCallback m_onRecordStart;
  DeviceCallback m_onRecordStop;
  DeviceCallback m_onPlayoutStart;
  DeviceCallback m_onPlayoutStop;

  std::string m_serverName;
  std::atomic<bool> m_bEnableRtcLog = false;
  bool m_bEnableFrameEncrypt = false;
  VireoEngineEventDelegate m_eventDelegate{*this};
  VireoAudioDeviceObserver m_audioDeviceObserver{*this};
  IVireoAudioFrameObserver m_audioFrameObserver;

  /// The observers of one engine, registered with it for as long as they live.
  struct EngineObservers {
    EngineObservers(kit::VireoEngineKit& engine, VireoEngineController& controller);

    IVireoVideoFrameObserver video;
    const kit::VideoFrameObserverBinding videoBinding;
    const kit::AudioFrameObserverBinding audioBinding;
    const kit::AudioDeviceObserverBinding deviceBinding;
  };
  /// While there is an engine. The JavaScript thread's.
  std::unique_ptr<EngineObservers> m_engineObservers;
};

}  // namespace HALVORAN_VIREO
