#include <source_location>

#include "addons/halvoran-devicemanager/src/DeviceManagerMediator.h"
#include "libs/halvoran-crash-dump/src/CrashDump.h"
#include "libs/halvoran-log/src/Logger.h"
#include "libs/nectra/src/Exports.h"
#include "libs/nectra/src/NectraLogger.h"

namespace HALVORAN_DEVICEMANAGER {
namespace {

constexpr HALVORAN_LOG::Logger kApiLog{"DEVICEMANAGER"};

/// Reports a call to JavaScript, and logs its entry and its exit.
HALVORAN_LOG::ScopedFuncLogger Enter(const char* apiName, nectra::ApiReport arguments = {},
                                     std::source_location caller = std::source_location::current()) {
  nectra::NectraLogger::ReportCall(apiName, std::move(arguments));
  return kApiLog.Scope(caller);
}

DeviceManagerMediator& Mediator() { return *DeviceManagerMediator::getInstance(); }

void init(const std::string& logPath, HALVORAN_LOG::PCSDKLogVersion logVersion) {
  nectra::NectraLogger::ReportCall("init", {{"LogPath", logPath}});
  Mediator().initManager(logPath, logVersion);
  HALVORAN_CRASH_DUMP::InstallCrashHandler(logPath, true);
  kApiLog.Create(logVersion, logPath);
}

std::string getVideoDevice() {
  const auto scope = Enter("getVideoDevice");
  return Mediator().getVideoDevice();
}

std::string getRecordingDevice() {
  const auto scope = Enter("getRecordingDevice");
  return Mediator().getRecordingDevice();
}

std::string getPlaybackDevice() {
  const auto scope = Enter("getPlaybackDevice");
  return Mediator().getPlayoutDevice();
}

std::vector<DeviceInfo> getVideoDevices() {
  const auto scope = Enter("getVideoDevices");
  return Mediator().getVideoDevices();
}

std::vector<DeviceInfo> getRecordingDevices() {
  const auto scope = Enter("getRecordingDevices");
  return Mediator().getRecordingDevices();
}

std::vector<DeviceInfo> getPlaybackDevices() {
  const auto scope = Enter("getPlaybackDevices");
  return Mediator().getPlayoutDevices();
}

std::vector<DeviceInfo> getCaptureCardSignals() {
  const auto scope = Enter("getCaptureCardSignals");
  return Mediator().getCaptureCardSignals();
}

ErrorCode setVideoDevice(const std::string& deviceId) {
  const auto scope = Enter("setVideoDevice", {{"deviceId", deviceId}});
  return Mediator().setVideoDevice(deviceId);
}

ErrorCode setPlaybackDevice(const std::string& deviceId, bool setSystemDefaultDevice) {
  const auto scope =
      Enter("setPlaybackDevice",
            {{"deviceId", deviceId}, {"setSystemDefaultDevice", std::to_string(setSystemDefaultDevice)}});
  return Mediator().setPlayoutDevice(deviceId, setSystemDefaultDevice);
}

ErrorCode setRecordingDevice(const std::string& deviceId, bool setSystemDefaultDevice) {
  const auto scope =
      Enter("setRecordingDevice",
            {{"deviceId", deviceId}, {"setSystemDefaultDevice", std::to_string(setSystemDefaultDevice)}});
  return Mediator().setRecordingDevice(deviceId, setSystemDefaultDevice);
}

ErrorCode setPlaybackDeviceVolume(int64_t volume) {
  const auto scope = Enter("setPlaybackDeviceVolume", {{"volume", std::to_string(volume)}});
  return Mediator().setPlayoutDeviceVolume(static_cast<int>(volume));
}

ErrorCode setRecordingDeviceVolume(int64_t volume) {
  const auto scope = Enter("setRecordingDeviceVolume", {{"volume", std::to_string(volume)}});
  return Mediator().setRecordingDeviceVolume(static_cast<int>(volume));
}

int64_t getPlaybackDeviceVolume() {
  const auto scope = Enter("getPlaybackDeviceVolume");
  return Mediator().getPlayoutDeviceVolume();
}

int64_t getRecordingDeviceVolume() {
  const auto scope = Enter("getRecordingDeviceVolume");
  return Mediator().getRecordingDeviceVolume();
}

ErrorCode setSystemPlayoutDeviceVolume(int64_t volume) {
  const auto scope = Enter("setSystemPlayoutDeviceVolume", {{"volume", std::to_string(volume)}});
  return Mediator().setSystemPlayoutDeviceVolume(static_cast<int>(volume));
}

ErrorCode startMicrophoneTest() {
  const auto scope = Enter("startMicrophoneTest");
  return Mediator().startRecordingDeviceTest();
}

ErrorCode stopMicrophoneTest() {
  const auto scope = Enter("stopMicrophoneTest");
  return Mediator().stopRecordingDeviceTest();
}

ErrorCode startSpeakerTest(const std::string& filePath) {
  const auto scope = Enter("startSpeakerTest", {{"filePath", filePath}});
  return Mediator().startPlayoutDeviceTest(filePath);
}

ErrorCode stopSpeakerTest() {
  const auto scope = Enter("stopSpeakerTest");
  return Mediator().stopPlayoutDeviceTest();
}

ErrorCode startPlayAudio(const std::string& filePath, PlaybackMode mode) {
  const auto scope =
      Enter("startPlayAudio", {{"filePath", filePath}, {"mode", std::to_string(static_cast<int64_t>(mode))}});
  return Mediator().startPlayAudio(filePath, mode);
}

ErrorCode stopPlayAudio() {
  const auto scope = Enter("stopPlayAudio");
  return Mediator().stopPlayAudio();
}

ErrorCode setCurrentPlaybackMute(bool mute) {
  const auto scope = Enter("setCurrentPlaybackMute");
  kApiLog.Info("setCurrentPlaybackMute: mute:{}", mute);
  return Mediator().setCurrentPlaybackMute(mute);
}

ErrorCode setCurrentRecordingMute(bool mute) {
  const auto scope = Enter("setCurrentRecordingMute");
  kApiLog.Info("setCurrentRecordingMute: mute:{}", mute);
  return Mediator().setCurrentRecordingMute(mute);
}

void AddExports(nectra::Exports& exports) {
  exports.Add<&init>("init");
  exports.Add<&getVideoDevice>("getVideoDevice");
  exports.Add<&getRecordingDevice>("getRecordingDevice");
  exports.Add<&getPlaybackDevice>("getPlaybackDevice");
  exports.Add<&getVideoDevices>("getVideoDevices");
  exports.Add<&getRecordingDevices>("getRecordingDevices");
  exports.Add<&getPlaybackDevices>("getPlaybackDevices");
  exports.Add<&getCaptureCardSignals>("getCaptureCardSignals");
  exports.Add<&setVideoDevice>("setVideoDevice");
  exports.Add<&setPlaybackDevice>("setPlaybackDevice");
  exports.Add<&setRecordingDevice>("setRecordingDevice");
  exports.Add<&setPlaybackDeviceVolume>("setPlaybackDeviceVolume");
  exports.Add<&setRecordingDeviceVolume>("setRecordingDeviceVolume");
  exports.Add<&getPlaybackDeviceVolume>("getPlaybackDeviceVolume");
  exports.Add<&getRecordingDeviceVolume>("getRecordingDeviceVolume");
  exports.Add<&setSystemPlayoutDeviceVolume>("setSystemPlayoutDeviceVolume");
  exports.Add<&startMicrophoneTest>("startMicrophoneTest");
  exports.Add<&stopMicrophoneTest>("stopMicrophoneTest");
  exports.Add<&startSpeakerTest>("startSpeakerTest");
  exports.Add<&stopSpeakerTest>("stopSpeakerTest");
  exports.Add<&startPlayAudio>("startPlayAudio");
  exports.Add<&stopPlayAudio>("stopPlayAudio");
  exports.Add<&setCurrentPlaybackMute>("setCurrentPlaybackMute");
  exports.Add<&setCurrentRecordingMute>("setCurrentRecordingMute");
}

}  // namespace
}  // namespace HALVORAN_DEVICEMANAGER

NECTRA_MODULE(HALVORAN_DEVICEMANAGER::AddExports)
