// The fake kit as the meeting addon sees it.

#include "addons/halvoran-vireo/tests/FakeKit.h"

namespace fake_kit {
namespace {

// Whatever `Kit().Note` answers becomes the result of the method that calls this, so the kit's
// state decides whether a call succeeds. Callers pass `__func__`, which ties the noted name to the
// method's own name: renaming a method changes the note.
int Note(std::string_view name, const auto&... arguments) { return Kit().Note(name, arguments...); }

// One object plays the engine and both of its device managers. The manager bases are private, so
// outside code reaches them through the two getters. Setters note their arguments and store
// nothing, hence a getter's answer does not follow an earlier set.
class FakeEngine final : public VireoEngineKit, VireoVideoDeviceManager, VireoAudioDeviceManager {
 public:
  int SetAppVersion(const std::string& version) override { return Note(__func__, version); }
  int setSendVideoMaxKbps(uint32_t kbps) override { return Note(__func__, kbps); }
  int setSendScreenMaxKbps(uint32_t kbps) override { return Note(__func__, kbps); }
  int joinChannelByKey(const std::string& key, const std::string& channelName, const std::string& info,
                       const std::string& uid, const std::string& traceId) override {
    return Note(__func__, key, channelName, info, uid, traceId);
  }
  int leaveChannel(const std::function<void(const VireoStats&)>& completion) override {
    // Runs inside the call and before the note, with default statistics, so leaving is complete
    // when `leaveChannel` returns. An empty function would throw `std::bad_function_call` here.
    completion({});
    return Note(__func__);
  }
  int disconnect() override { return Note(__func__); }
  int connect() override { return Note(__func__); }
  int setClientRole(VireoClientRole role, const std::string& key) override {
    // Noted as a number, since a scoped enum has no text form of its own.
    return Note(__func__, static_cast<int>(role), key);
  }
  int enableVideo() override { return Note(__func__); }
  int disableVideo() override { return Note(__func__); }
  int enableAudio() override { return Note(__func__); }
  int disableAudio() override { return Note(__func__); }
  int enableLocalVideo(bool enable) override { return Note(__func__, enable); }
  int enableLocalAudio(bool enable) override { return Note(__func__, enable); }
  int muteLocalVideoStream(bool mute) override { return Note(__func__, mute); }
  int muteLocalAudioStream(bool mute) override { return Note(__func__, mute); }
  int forceSetVideoProfiles(const std::vector<VireoVideoSolution>& profiles) override {
    std::vector<std::string> texts;
    // A profile reads like "640x480 15fps 500kbps mode 1", and an empty list gives an empty text.
    // The binding names all five members in their declared order, so a member added to the struct
    // stops this from compiling.
    for (const auto& [width, height, frameRate, maxKbps, scaleMode] : profiles) {
      texts.push_back(fmt::format("{}x{} {}fps {}kbps mode {}", width, height, frameRate, maxKbps,
                                  static_cast<int>(scaleMode)));
    }
    return Note(__func__, fmt::join(texts, ", "));
  }
  int enableAutoSubscribe(bool enable) override { return Note(__func__, enable); }
  int subscribeStream(const std::string& streamId, const VireoSubscribeConfig& config) override {
    // The flags become words, so that a subscription to sound alone is noted with "-" and "audio"
    // rather than two bare booleans.
    return Note(__func__, streamId, config.subVideo ? "video" : "-", config.subAudio ? "audio" : "-",
                config.videoIndex);
  }
  int unsubscribe(const std::string& streamId) override { return Note(__func__, streamId); }
  int muteAllRemoteVideoStreams(bool mute) override { return Note(__func__, mute); }
  int muteAllRemoteAudioStreams(bool mute) override { return Note(__func__, mute); }
  int muteRemoteVideoStream(const std::string& uid, bool mute) override { return Note(__func__, uid, mute); }
  int muteRemoteAudioStream(const std::string& uid, bool mute) override { return Note(__func__, uid, mute); }
  int startPreview() override { return Note(__func__); }
  int stopPreview() override { return Note(__func__); }
  int enableLocalPreview(bool enable) override { return Note(__func__, enable); }
  int setLocalScreenFrameCallback(bool enable) override { return Note(__func__, enable); }
  int publishScreen(bool withAudio) override { return Note(__func__, withAudio); }
  int unpublishScreen() override { return Note(__func__); }
  // Media pushes and pulls answer 0 without a note, so a stream of frames does not bury the calls
  // that a test looks for.
  int pushScreenFrame(const VireoScreenFrameData& /*frame*/) override { return 0; }
  int pushScreenAudioFrame(const VireoScreenAudioFrameData& /*frame*/) override { return 0; }
  int setExternalVideoSource(bool enable) override { return Note(__func__, enable); }
  int pushExternalVideoFrame(const VireoVideoFrameData& /*frame*/) override { return 0; }
  int setExternalAudioSource(bool enable, int sampleRate, uint32_t recordChannels,
                             uint32_t playoutChannels) override {
    return Note(__func__, enable, sampleRate, recordChannels, playoutChannels);
  }
  int pushExternalAudioFrame(const int8_t* /*data*/, int /*samples*/) override { return 0; }
  int pullExternalAudioFrame(int8_t* /*data*/, int /*samples*/) override { return 0; }
  int registerVideoFrameObserver(VireoVideoFrameObserver* observer) override {
    // Kept as a plain pointer that the kit does not own, and set whatever `Note` answers. The
    // audio and device observers below are noted but not kept.
    Kit().videoObserver = observer;
    return Note(__func__);
  }
  int registerAudioFrameObserver(VireoAudioFrameObserver* /*observer*/) override { return Note(__func__); }
  int setAudioDeviceObserver(AudioDeviceObserver* /*observer*/) override { return Note(__func__); }
  void unregisterVideoFrameObserver(VireoVideoFrameObserver* observer) override {
    // Unregistering an observer that has been replaced changes nothing: after A and then B
    // register, removing A leaves B in place.
    if (Kit().videoObserver == observer) Kit().videoObserver = nullptr;
    Note(__func__);
  }
  void unregisterAudioFrameObserver(VireoAudioFrameObserver* /*observer*/) override { Note(__func__); }
  void unregisterAudioDeviceObserver(AudioDeviceObserver* /*observer*/) override { Note(__func__); }
  // The managers are this very object, so the references last no longer than the engine does.
  VireoAudioDeviceManager& getAudioDeviceManager() override { return *this; }
  VireoVideoDeviceManager& getVideoDeviceManager() override { return *this; }

  // The device lists are empty and asking for them leaves no note.
  VireoDeviceCollection enumerateVideoDevices() override { return {}; }
  // The id is fixed, whatever `setDevice` was given, and is written even when the noted call
  // answers an error.
  int getDevice(std::string& deviceId) override {
    deviceId = "camera-id";
    return Note(__func__);
  }
  int setDevice(const std::string& deviceId) override { return Note(__func__, deviceId); }

  VireoDeviceCollection enumeratePlaybackDevices() override { return {}; }
  VireoDeviceCollection enumerateRecordingDevices() override { return {}; }
  int getPlaybackDeviceInfo(std::string& name, std::string& deviceId) override {
    name = "Speaker";
    deviceId = "speaker-id";
    return Note(__func__);
  }
  int getRecordingDeviceInfo(std::string& name, std::string& deviceId) override {
    name = "Microphone";
    deviceId = "microphone-id";
    return Note(__func__);
  }
  int setPlaybackDevice(const std::string& deviceId) override { return Note(__func__, deviceId); }
  int setRecordingDevice(const std::string& deviceId) override { return Note(__func__, deviceId); }
  int setPlaybackDeviceVolume(int volume) override { return Note(__func__, volume); }
  int setRecordingDeviceVolume(int volume) override { return Note(__func__, volume); }
  // The value is the largest `uint32_t`, which becomes -1 when converted to a 32-bit `int`; this
  // exercises how the caller handles a volume far outside the usual range.
  int getPlaybackDeviceVolume(uint32_t* volume) override {
    *volume = 0xFFFFFFFF;
    return Note(__func__);
  }
  // Stays at 40 after `setRecordingDeviceVolume` too, which merely notes its argument.
  int getRecordingDeviceVolume(uint32_t* volume) override {
    *volume = 40;
    return Note(__func__);
  }
};

}  // namespace
}  // namespace fake_kit

namespace platform::engine_kit {

using fake_kit::Note;

// Defines the static members that the kit's own class declares, so a program links either these or
// the real kit, not both. An answer other than 0 from `Note` yields a null engine, which lets a
// test see a failed creation. The delegate is stored first and is therefore set in that case as
// well.
std::shared_ptr<VireoEngineKit> VireoEngineKit::sharedEngineWithAppId(const std::string& appId,
                                                                      VireoEngineDelegate* delegate) {
  fake_kit::Kit().delegate = delegate;
  return Note(__func__, appId) == 0 ? std::make_shared<fake_kit::FakeEngine>() : nullptr;
}

// Notes the call and nothing more: the engine object lives until its last `shared_ptr` goes, and
// `Kit().delegate` keeps its value.
void VireoEngineKit::destroy() { Note(__func__); }
// A constant, given without a note.
std::string VireoEngineKit::getSdkVersion() { return "fake 1.0"; }
int VireoEngineKit::setVendorType(int32_t type) { return Note(__func__, type); }
void VireoEngineKit::setHostName(const std::string& host) { Note(__func__, host); }

void VireoEngineKit::setLogReportContext(const std::string& projectKey, const std::string& deviceId) {
  Note(__func__, projectKey, deviceId);
}

// The whole map goes into one note; `std::map` iterates by key, so the order in which addresses
// were added does not matter.
void VireoEngineKit::setDnsResults(const std::map<std::string, std::string>& addresses) {
  Note(__func__, addresses);
}

}  // namespace platform::engine_kit
