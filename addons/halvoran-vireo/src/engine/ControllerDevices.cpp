// VireoEngineController: the cameras, microphones and speakers that the engine uses.

#include "addons/halvoran-vireo/src/Reports.h"
#include "addons/halvoran-vireo/src/engine/DeviceList.h"
#include "addons/halvoran-vireo/src/engine/VireoEngineController.h"

namespace HALVORAN_VIREO {

using kit::VireoAudioDeviceManager;
using kit::VireoVideoDeviceManager;

std::vector<DeviceInfo> VireoEngineController::getVideoDevices() {
  NectraLogger::ReportCall("getVideoDevices");
  return OfferedDevices(send(&VireoVideoDeviceManager::enumerateVideoDevices));
}

std::vector<DeviceInfo> VireoEngineController::getPlaybackDevices() {
  NectraLogger::ReportCall("getPlaybackDevices");
  return OfferedDevices(send(&VireoAudioDeviceManager::enumeratePlaybackDevices));
}

std::vector<DeviceInfo> VireoEngineController::getRecordingDevices() {
  NectraLogger::ReportCall("getRecordingDevices");
  return OfferedDevices(send(&VireoAudioDeviceManager::enumerateRecordingDevices));
}

std::string VireoEngineController::getVideoDevice() {
  std::string id;
  send(&VireoVideoDeviceManager::getDevice, id);
  return id;
}

std::string VireoEngineController::getPlaybackDevice() {
  kit::VireoDevice device;
  send(&VireoAudioDeviceManager::getPlaybackDeviceInfo, device.name, device.id);
  return device.id;
}

std::string VireoEngineController::getRecordingDevice() {
  NectraLogger::ReportCall("getRecordingDevice");
  kit::VireoDevice device;
  send(&VireoAudioDeviceManager::getRecordingDeviceInfo, device.name, device.id);
  return device.id;
}

int VireoEngineController::setVideoDevice(const std::string& deviceID) {
  const auto scope = kLog.Scope("virtual int VireoEngineController::setVideoDevice(const std::string &)");
  AnnounceValue("setVideoDevice", "deviceID", deviceID);
  return send(&VireoVideoDeviceManager::setDevice, deviceID);
}

int VireoEngineController::setPlaybackDevice(const std::string& deviceID) {
  const auto scope = kLog.Scope("virtual int VireoEngineController::setPlaybackDevice(const std::string &)");
  AnnounceValue("setPlaybackDevice", "deviceID", deviceID);
  return send(&VireoAudioDeviceManager::setPlaybackDevice, deviceID);
}

int VireoEngineController::setRecordingDevice(const std::string& deviceID) {
  const auto scope = kLog.Scope("virtual int VireoEngineController::setRecordingDevice(const std::string &)");
  AnnounceValue("setRecordingDevice", "deviceID", deviceID);
  return send(&VireoAudioDeviceManager::setRecordingDevice, deviceID);
}

int VireoEngineController::setPlaybackDeviceVolume(int vol) {
  AnnounceValue("setPlaybackDeviceVolume", "vol", vol);
  return send(&VireoAudioDeviceManager::setPlaybackDeviceVolume, vol);
}

int VireoEngineController::setRecordingDeviceVolume(int vol) {
  AnnounceValue("setRecordingDeviceVolume", "vol", vol);
  return send(&VireoAudioDeviceManager::setRecordingDeviceVolume, vol);
}

int VireoEngineController::getPlaybackDeviceVolume(uint32_t* vol) {
  const int result = send(&VireoAudioDeviceManager::getPlaybackDeviceVolume, vol);
  kLog.Info("getPlaybackDeviceVolume - vol: {}", *vol);
  return result;
}

int VireoEngineController::getRecordingDeviceVolume(uint32_t* vol) {
  const int result = send(&VireoAudioDeviceManager::getRecordingDeviceVolume, vol);
  kLog.Info("getRecordingDeviceVolume - vol: {}", *vol);
  return result;
}

void VireoEngineController::setAudioDeviceObserver(const DeviceCallback& onRecordStart,
                                                   const DeviceCallback& onRecordStop,
                                                   const DeviceCallback& onPlayoutStart,
                                                   const DeviceCallback& onPlayoutStop) {
  write(m_onRecordStart, onRecordStart);
  write(m_onRecordStop, onRecordStop);
  write(m_onPlayoutStart, onPlayoutStart);
  write(m_onPlayoutStop, onPlayoutStop);
  // The observer is registered for as long as there is an engine. Registering it again waits for a call
  // of the callbacks that were replaced, under way on the kit's thread, so that what they use may go.
  send(&kit::VireoEngineKit::setAudioDeviceObserver, &m_audioDeviceObserver);
}

void VireoEngineController::notify(const DeviceCallback& guarded) const {
  if (const DeviceCallback callback = read(guarded)) callback();
}

}  // namespace HALVORAN_VIREO
