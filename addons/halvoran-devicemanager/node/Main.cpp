#include "addons/halvoran-devicemanager/src/DeviceManagerMediator.h"
#include "addons/halvoran-devicemanager/src/Log.h"
#include "libs/halvoran-crash-dump/src/CrashDump.h"
#include "libs/halvoran-log/src/Logger.h"
#include "libs/nectra/src/Exports.h"

namespace HALVORAN_DEVICEMANAGER {

DeviceManagerMediator& InstanceOf(std::type_identity<DeviceManagerMediator> /*owner*/) {
  return *DeviceManagerMediator::getInstance();
}

namespace {

using Mediator = DeviceManagerMediator;
using nectra::Report;

constexpr HALVORAN_LOG::Logger kApiLog{"DEVICEMANAGER"};

/// A call that is reported, and whose entry and exit are logged under `scope`, the text by which the log
/// has always named it.
constexpr nectra::Call Api(const char* scope) {
  return {.report = Report::kCall, .log = &kApiLog, .scope = scope};
}

void init(const std::string& logPath, HALVORAN_LOG::PCSDKLogVersion logVersion) {
  Mediator::getInstance()->initManager(logPath, logVersion);
  HALVORAN_CRASH_DUMP::InstallCrashHandler(logPath, true);
  kApiLog.Create(logVersion, logPath);
}

ErrorCode setCurrentPlaybackMute(bool mute) {
  kApiLog.Info("setCurrentPlaybackMute: mute:{}", mute);
  return Mediator::getInstance()->setCurrentPlaybackMute(mute);
}

ErrorCode setCurrentRecordingMute(bool mute) {
  kApiLog.Info("setCurrentRecordingMute: mute:{}", mute);
  return Mediator::getInstance()->setCurrentRecordingMute(mute);
}

// clang-format off
void AddExports(nectra::Exports& exports) {
  exports.Add<&init>("init", {"LogPath"}, Report::kCall);
  exports.Add<&Mediator::getVideoDevice>("getVideoDevice", {},
      Api("std::string HALVORAN_DEVICEMANAGER::{anonymous}::getVideoDevice()"));
  exports.Add<&Mediator::getRecordingDevice>("getRecordingDevice", {},
      Api("std::string HALVORAN_DEVICEMANAGER::{anonymous}::getRecordingDevice()"));
  exports.Add<&Mediator::getPlayoutDevice>("getPlaybackDevice", {},
      Api("std::string HALVORAN_DEVICEMANAGER::{anonymous}::getPlaybackDevice()"));
  exports.Add<&Mediator::getVideoDevices>("getVideoDevices", {},
      Api("std::vector<HALVORAN_DEVICEMANAGER::DeviceInfo> HALVORAN_DEVICEMANAGER::{anonymous}::getVideoDevices()"));
  exports.Add<&Mediator::getRecordingDevices>("getRecordingDevices", {},
      Api("std::vector<HALVORAN_DEVICEMANAGER::DeviceInfo> HALVORAN_DEVICEMANAGER::{anonymous}::getRecordingDevices()"));
  exports.Add<&Mediator::getPlayoutDevices>("getPlaybackDevices", {},
      Api("std::vector<HALVORAN_DEVICEMANAGER::DeviceInfo> HALVORAN_DEVICEMANAGER::{anonymous}::getPlaybackDevices()"));
  exports.Add<&Mediator::getCaptureCardSignals>("getCaptureCardSignals", {},
      Api("std::vector<HALVORAN_DEVICEMANAGER::DeviceInfo> HALVORAN_DEVICEMANAGER::{anonymous}::getCaptureCardSignals()"));
  exports.Add<&Mediator::setVideoDevice>("setVideoDevice", {"deviceId"},
      Api("HALVORAN_DEVICEMANAGER::ErrorCode HALVORAN_DEVICEMANAGER::{anonymous}::setVideoDevice(const std::string&)"));
  exports.Add<&Mediator::setPlayoutDevice>("setPlaybackDevice", {"deviceId", "setSystemDefaultDevice"},
      Api("HALVORAN_DEVICEMANAGER::ErrorCode HALVORAN_DEVICEMANAGER::{anonymous}::setPlaybackDevice(const std::string&, bool)"));
  exports.Add<&Mediator::setRecordingDevice>("setRecordingDevice", {"deviceId", "setSystemDefaultDevice"},
      Api("HALVORAN_DEVICEMANAGER::ErrorCode HALVORAN_DEVICEMANAGER::{anonymous}::setRecordingDevice(const std::string&, bool)"));
  exports.Add<&Mediator::setPlayoutDeviceVolume>("setPlaybackDeviceVolume", {"volume"},
      Api("HALVORAN_DEVICEMANAGER::ErrorCode HALVORAN_DEVICEMANAGER::{anonymous}::setPlaybackDeviceVolume(int64_t)"));
  exports.Add<&Mediator::setRecordingDeviceVolume>("setRecordingDeviceVolume", {"volume"},
      Api("HALVORAN_DEVICEMANAGER::ErrorCode HALVORAN_DEVICEMANAGER::{anonymous}::setRecordingDeviceVolume(int64_t)"));
  exports.Add<&Mediator::getPlayoutDeviceVolume>("getPlaybackDeviceVolume", {},
      Api("int64_t HALVORAN_DEVICEMANAGER::{anonymous}::getPlaybackDeviceVolume()"));
  exports.Add<&Mediator::getRecordingDeviceVolume>("getRecordingDeviceVolume", {},
      Api("int64_t HALVORAN_DEVICEMANAGER::{anonymous}::getRecordingDeviceVolume()"));
  exports.Add<&Mediator::setSystemPlayoutDeviceVolume>("setSystemPlayoutDeviceVolume", {"volume"},
      Api("HALVORAN_DEVICEMANAGER::ErrorCode HALVORAN_DEVICEMANAGER::{anonymous}::setSystemPlayoutDeviceVolume(int64_t)"));
  exports.Add<&Mediator::startRecordingDeviceTest>("startMicrophoneTest", {},
      Api("HALVORAN_DEVICEMANAGER::ErrorCode HALVORAN_DEVICEMANAGER::{anonymous}::startMicrophoneTest()"));
  exports.Add<&Mediator::stopRecordingDeviceTest>("stopMicrophoneTest", {},
      Api("HALVORAN_DEVICEMANAGER::ErrorCode HALVORAN_DEVICEMANAGER::{anonymous}::stopMicrophoneTest()"));
  exports.Add<&Mediator::startPlayoutDeviceTest>("startSpeakerTest", {"filePath"},
      Api("HALVORAN_DEVICEMANAGER::ErrorCode HALVORAN_DEVICEMANAGER::{anonymous}::startSpeakerTest(const std::string&)"));
  exports.Add<&Mediator::stopPlayoutDeviceTest>("stopSpeakerTest", {},
      Api("HALVORAN_DEVICEMANAGER::ErrorCode HALVORAN_DEVICEMANAGER::{anonymous}::stopSpeakerTest()"));
  exports.Add<&Mediator::startPlayAudio>("startPlayAudio", {"filePath", "mode"},
      Api("HALVORAN_DEVICEMANAGER::ErrorCode HALVORAN_DEVICEMANAGER::{anonymous}::startPlayAudio(const std::string&, HALVORAN_DEVICEMANAGER::PlaybackMode)"));
  exports.Add<&Mediator::stopPlayAudio>("stopPlayAudio", {},
      Api("HALVORAN_DEVICEMANAGER::ErrorCode HALVORAN_DEVICEMANAGER::{anonymous}::stopPlayAudio()"));
  exports.Add<&setCurrentPlaybackMute>("setCurrentPlaybackMute", {},
      Api("HALVORAN_DEVICEMANAGER::ErrorCode HALVORAN_DEVICEMANAGER::{anonymous}::setCurrentPlaybackMute(bool)"));
  exports.Add<&setCurrentRecordingMute>("setCurrentRecordingMute", {},
      Api("HALVORAN_DEVICEMANAGER::ErrorCode HALVORAN_DEVICEMANAGER::{anonymous}::setCurrentRecordingMute(bool)"));
}
// clang-format on

}  // namespace
}  // namespace HALVORAN_DEVICEMANAGER

NECTRA_MODULE(HALVORAN_DEVICEMANAGER::AddExports, HALVORAN_DEVICEMANAGER::kLog)
