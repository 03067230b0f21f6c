#include "libs/halvoran-device/src/HalvoranDevice.h"

#include "libs/halvoran-device/src/DeviceManagerImpl.h"
#include "libs/halvoran-device/src/Log.h"

namespace HALVORAN_DEVICE {

using enum DeviceType;

HalvoranDevice::HalvoranDevice(const std::string& logDir, int logVersion) {
  kLog.Create(logVersion, logDir);
  m_pImpl = std::make_unique<DeviceManagerImpl>(logDir, logVersion);
}

HalvoranDevice::~HalvoranDevice() = default;

bool HalvoranDevice::init(const DeviceChangeCallbacks& callbacks, bool& recordingAvailable,
                          bool& playoutAvailable, bool& cameraAvailable, bool& recordingPermissionNeeded,
                          bool& cameraPermissionNeeded) {
  return m_pImpl->init(callbacks, recordingAvailable, playoutAvailable, cameraAvailable,
                       recordingPermissionNeeded, cameraPermissionNeeded);
}

bool HalvoranDevice::initAudio(const DeviceChangeCallbacks& callbacks, bool initRecording,
                               bool& recordingAvailable, bool initPlayout, bool& playoutAvailable,
                               bool& recordingPermissionNeeded) {
  return m_pImpl->initAudio(callbacks, initRecording, recordingAvailable, initPlayout, playoutAvailable,
                            recordingPermissionNeeded);
}

bool HalvoranDevice::initVideo(const DeviceChangeCallbacks& callbacks, bool& cameraAvailable,
                               bool& cameraPermissionNeeded) {
  return m_pImpl->initVideo(callbacks, cameraAvailable, cameraPermissionNeeded);
}

bool HalvoranDevice::uninit() { return m_pImpl->uninit(); }

bool HalvoranDevice::getVideoDevices(std::vector<DeviceInfo>& devices) const {
  return m_pImpl->getVideoDevices(devices);
}

std::string HalvoranDevice::getVideoDevice() const { return m_pImpl->getVideoDevice(); }

bool HalvoranDevice::setVideoDevice(const std::string& id) { return m_pImpl->setVideoDevice(id); }

HALVORAN_VIDEO::VideoDeviceStatus HalvoranDevice::getVideoStatus(const std::string& id) const {
  return m_pImpl->getVideoStatus(id);
}

bool HalvoranDevice::getVideoResolution(const std::string& id,
                                        std::vector<DeviceResolution>& resolutions) const {
  return m_pImpl->getVideoResolution(id, resolutions);
}

HALVORAN_VIDEO::AuthorizationStatus HalvoranDevice::getVideoDeviceAuthorizationStatus() const {
  return m_pImpl->getVideoDeviceAuthorizationStatus();
}

void HalvoranDevice::requestVideoDevicePermission(const PermissionCallback& onResult) {
  m_pImpl->requestVideoDevicePermission(onResult);
}

bool HalvoranDevice::setVideoRenderObserver(const SetDeviceHook& onSetVideoDevice) {
  return m_pImpl->setVideoRenderObserver(onSetVideoDevice);
}

bool HalvoranDevice::setVideoFrameObserver(const VideoFrameCallback& onFrame) {
  return m_pImpl->setVideoFrameObserver(onFrame);
}

bool HalvoranDevice::startVideoCapture(const char* deviceId, bool& permissionNotDetermined) {
  return m_pImpl->startVideoCapture(deviceId, permissionNotDetermined);
}

bool HalvoranDevice::stopVideoCapture() { return m_pImpl->stopVideoCapture(); }

bool HalvoranDevice::getRecordingDevices(std::vector<DeviceInfo>& devices) const {
  return m_pImpl->getAudioDevices(kRecording, devices);
}

std::string HalvoranDevice::getRecordingDevice() const { return m_pImpl->getAudioDevice(kRecording); }

bool HalvoranDevice::setRecordingDevice(const std::string& id, bool setSystemDefaultDevice) {
  return m_pImpl->setAudioDevice(kRecording, id, setSystemDefaultDevice);
}

int HalvoranDevice::getRecordingStatus(const std::string& id) const {
  return m_pImpl->getAudioStatus(kRecording, id);
}

bool HalvoranDevice::setRecordingDeviceVolume(int volume) {
  return m_pImpl->setAudioDeviceVolume(kRecording, volume);
}

int HalvoranDevice::getRecordingDeviceVolume() const { return m_pImpl->getAudioDeviceVolume(kRecording); }

bool HalvoranDevice::setRecordingDeviceMute(bool mute) {
  return m_pImpl->setAudioDeviceMute(kRecording, mute);
}

HALVORAN_AUDIO::AudioVolumeAbility HalvoranDevice::getRecordingDeviceVolumeAbility(
    const std::string& id) const {
  return m_pImpl->getRecordingDeviceVolumeAbility(id);
}

HALVORAN_AUDIO::AuthorizationStatus HalvoranDevice::getRecordingDeviceAuthorizationStatus() const {
  return m_pImpl->getRecordingDeviceAuthorizationStatus();
}

void HalvoranDevice::requestRecordingDevicePermission(const PermissionCallback& onResult) {
  m_pImpl->requestRecordingDevicePermission(onResult);
}

bool HalvoranDevice::getPlayoutDevices(std::vector<DeviceInfo>& devices) const {
  return m_pImpl->getAudioDevices(kPlayout, devices);
}

std::string HalvoranDevice::getPlayoutDevice() const { return m_pImpl->getAudioDevice(kPlayout); }

bool HalvoranDevice::setPlayoutDevice(const std::string& id, bool setSystemDefaultDevice) {
  return m_pImpl->setAudioDevice(kPlayout, id, setSystemDefaultDevice);
}

int HalvoranDevice::getPlayoutStatus(const std::string& id) const {
  return m_pImpl->getAudioStatus(kPlayout, id);
}

bool HalvoranDevice::setPlayoutDeviceVolume(int volume) {
  return m_pImpl->setAudioDeviceVolume(kPlayout, volume);
}

int HalvoranDevice::getPlayoutDeviceVolume() const { return m_pImpl->getAudioDeviceVolume(kPlayout); }

bool HalvoranDevice::setPlayoutDeviceMute(bool mute) { return m_pImpl->setAudioDeviceMute(kPlayout, mute); }

bool HalvoranDevice::setSystemPlayoutDeviceVolume(int volume) {
  return m_pImpl->setSystemPlayoutVolume(volume);
}

HALVORAN_AUDIO::AudioVolumeAbility HalvoranDevice::getPlayoutDeviceVolumeAbility(
    const std::string& id) const {
  return m_pImpl->getPlayoutDeviceVolumeAbility(id);
}

bool HalvoranDevice::setAudioRenderObserver(const SetDeviceHook& onSetRecordingDevice,
                                            const SetDeviceHook& onSetPlayoutDevice,
                                            const SetVolumeHook& onSetRecordingVolume,
                                            const SetVolumeHook& onSetPlayoutVolume) {
  return m_pImpl->setAudioRenderObserver(onSetRecordingDevice, onSetPlayoutDevice, onSetRecordingVolume,
                                         onSetPlayoutVolume);
}

bool HalvoranDevice::setAudioFrameObserver(const StreamFormatCallback& onFormat,
                                           const RecordingDataCallback& onRecordingData,
                                           const PlayoutDataCallback& onPlayoutData) {
  return m_pImpl->setAudioFrameObserver(onFormat, onRecordingData, onPlayoutData);
}

AudioFrameRegistration HalvoranDevice::registerAudioFrameObserver(
    const StreamFormatCallback& onFormat, const RecordingDataCallback& onRecordingData,
    const PlayoutDataCallback& onPlayoutData) {
  return {this, m_pImpl->registerAudioFrameObserver(onFormat, onRecordingData, onPlayoutData)};
}

void HalvoranDevice::releaseAudioFrameObserver(uint64_t id) { m_pImpl->releaseAudioFrameObserver(id); }

void AudioFrameRegistration::reset() {
  if (m_device != nullptr) std::exchange(m_device, nullptr)->releaseAudioFrameObserver(m_id);
}

bool HalvoranDevice::startRecordingCapture(bool& permissionNotDetermined, void* context) {
  return m_pImpl->startAudioCapture(kRecording, permissionNotDetermined, context, {});
}

bool HalvoranDevice::stopRecordingCapture(void* context) {
  return m_pImpl->stopAudioCapture(kRecording, context);
}

bool HalvoranDevice::startPlayoutCapture(bool& permissionNotDetermined,
                                         const HALVORAN_AUDIO::AudioStreamFormat& format, void* context) {
  return m_pImpl->startAudioCapture(kPlayout, permissionNotDetermined, context, format);
}

bool HalvoranDevice::stopPlayoutCapture(void* context) {
  return m_pImpl->stopAudioCapture(kPlayout, context);
}

bool HalvoranDevice::getCaptureCardDevices(std::vector<DeviceInfo>& devices) const {
  return m_pImpl->getCaptureCardDevices(devices);
}

bool HalvoranDevice::getCaptureCardSignalDevices(std::vector<DeviceInfo>& devices) const {
  return m_pImpl->getCaptureCardSignalDevices(devices);
}

bool HalvoranDevice::setCaptureVideoProfile(unsigned width, unsigned height, unsigned fps) {
  return m_pImpl->setCaptureVideoProfile(width, height, fps);
}

bool HalvoranDevice::setCaptureAudioProfile(unsigned sampleRate, unsigned bitsPerSample, unsigned channels) {
  return m_pImpl->setCaptureAudioProfile(sampleRate, bitsPerSample, channels);
}

bool HalvoranDevice::startCardCapture(const std::string& cardId, const VideoFrameCallback& onVideo,
                                      const CardAudioCallback& onAudio) {
  return m_pImpl->startCardCapture(cardId, onVideo, onAudio);
}

bool HalvoranDevice::stopCardCapture() { return m_pImpl->stopCardCapture(); }

}  // namespace HALVORAN_DEVICE
