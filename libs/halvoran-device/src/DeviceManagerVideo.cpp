// The device object's cameras and capture cards.
#include <array>

#include "libs/halvoran-device/src/DeviceManagerImpl.h"
#include "libs/halvoran-device/src/DeviceUtil.h"
#include "libs/halvoran-device/src/Log.h"

namespace HALVORAN_DEVICE {
namespace {

using HALVORAN_CAPTURECARD::IHalvoranCaptureCardManager;

bool listCards(IHalvoranCaptureCardManager& manager, decltype(&IHalvoranCaptureCardManager::GetDevices) list,
               HALVORAN_LOG::Logger::Format<int> failure, std::vector<DeviceInfo>& devices) {
  std::array<HALVORAN_CAPTURECARD::CaptureCardDevice, HALVORAN_CAPTURECARD::kMaxDeviceNumber> records{};
  unsigned count = 0;
  if (!succeeded((manager.*list)(records.data(), count), failure)) return false;
  DeviceUtil::convertDevices(records.data(), DeviceType::kVideo, static_cast<int>(count), devices);
  return true;
}

}  // namespace

bool DeviceManagerImpl::getVideoDevices(std::vector<DeviceInfo>& devices) const {
  const auto scope = kLog.Scope();
  return DeviceUtil::listCameras(*m_pVideoDeviceEngine, devices);
}

std::string DeviceManagerImpl::getVideoDevice() const {
  const auto scope = kLog.Scope();
  HALVORAN_VIDEO::VideoDevice camera{};
  return succeeded(m_pVideoDeviceEngine->CurrentVideoDevice(camera), "getVideoDevice failed,code: {}")
             ? camera.id
             : "";
}

bool DeviceManagerImpl::setVideoDevice(const std::string& id) {
  const auto scope = kLog.Scope();
  return succeeded(m_pVideoDeviceEngine->SetVideoDevice(id.c_str()), "setVideoDevice failed,code: {}");
}

HALVORAN_VIDEO::VideoDeviceStatus DeviceManagerImpl::getVideoStatus(const std::string& id) const {
  const auto scope = kLog.Scope();
  HALVORAN_VIDEO::VideoDeviceStatus status{};
  m_pVideoDeviceEngine->GetVideoDeviceStatus(id.c_str(), status);
  return status;
}

bool DeviceManagerImpl::getVideoResolution(const std::string& id,
                                           std::vector<DeviceResolution>& resolutions) const {
  const auto scope = kLog.Scope();
  std::array<HALVORAN_VIDEO::VideoResolution, HALVORAN_VIDEO::kMaxSupportResolutionNumber> sizes{};
  unsigned count = 0;
  const auto result = m_pVideoDeviceEngine->DeviceSupportResolutions(id.c_str(), sizes.data(), count);
  if (!succeeded(result, "getVideoResolution failed,type: {},code: {}",
                 DeviceUtil::typeName(DeviceType::kVideo))) {
    return false;
  }
  resolutions.clear();
  for (const auto& [width, height] : std::span(sizes).first(count)) resolutions.push_back({width, height});
  return true;
}

bool DeviceManagerImpl::setVideoRenderObserver(const SetDeviceHook& onSetVideoDevice) {
  const auto scope = kLog.Scope();
  if (!onSetVideoDevice) {
    kLog.Warning("onSetVideoDevice is null");
    return true;
  }
  m_videoRenderObserver.m_onSetVideoDevice.set(onSetVideoDevice);
  return succeeded(m_pVideoDeviceEngine->BindVideoRenderObserver(&m_videoRenderObserver),
                   "BindVideoRenderObserver failed,code:{}");
}

bool DeviceManagerImpl::setVideoFrameObserver(const VideoFrameCallback& onFrame) {
  const auto scope = kLog.Scope();
  m_videoFrameCallback.set(onFrame);
  return true;
}

bool DeviceManagerImpl::startVideoCapture(const char* deviceId, bool& permissionNotDetermined) {
  const auto scope = kLog.Scope();
  const auto result = m_pVideoDeviceEngine->StartCapture(deviceId, this);
  permissionNotDetermined = result == HALVORAN_VIDEO::StatusCode::PERMISSION_NOT_DETERMINED;
  return succeeded(result, "startVideoCapture failed,code: {}");
}

bool DeviceManagerImpl::stopVideoCapture() {
  const auto scope = kLog.Scope();
  m_pVideoDeviceEngine->StopCapture();
  return true;
}

bool DeviceManagerImpl::OnVideoFrame(const void* i420, int width, int height, unsigned long long timestamp) {
  m_videoFrameCallback.call(i420, width, height, timestamp);
  return true;
}

bool DeviceManagerImpl::getCaptureCardDevices(std::vector<DeviceInfo>& devices) const {
  const auto scope = kLog.Scope();
  return listCards(*m_pCaptureCardManager, &IHalvoranCaptureCardManager::GetDevices,
                   "getCaptureCardDevices failed,code: {}", devices);
}

bool DeviceManagerImpl::getCaptureCardSignalDevices(std::vector<DeviceInfo>& devices) const {
  const auto scope = kLog.Scope();
  return listCards(*m_pCaptureCardManager, &IHalvoranCaptureCardManager::GetSignalDevices,
                   "getCaptureCardSignalDevices failed,code: {}", devices);
}

bool DeviceManagerImpl::setCaptureVideoProfile(unsigned width, unsigned height, unsigned fps) {
  const auto scope = kLog.Scope();
  return succeeded(m_pCaptureCardManager->SetVideoCaptureProfile(width, height, fps),
                   "SetVideoCaptureProfile failed,code: {}");
}

bool DeviceManagerImpl::setCaptureAudioProfile(unsigned sampleRate, unsigned bitsPerSample,
                                               unsigned channels) {
  const auto scope = kLog.Scope();
  return succeeded(m_pCaptureCardManager->SetAudioCaptureProfile(sampleRate, bitsPerSample, channels),
                   "SetAudioCaptureProfile failed,code: {}");
}

bool DeviceManagerImpl::startCardCapture(const std::string& cardId, const VideoFrameCallback& onVideo,
                                         const CardAudioCallback& onAudio) {
  const auto scope = kLog.Scope();
  m_captureCardVideoFrameObserver.m_frameCallback.set(onVideo);
  m_captureCardAudioFrameObserver.m_audioFrameCallback.set(onAudio);
  // Through our own handler, so that the capture does not end with another consumer's object.
  m_pCaptureCardManager->Init(m_captureCardHandler.get());
  const auto result = m_pCaptureCardManager->StartCapture(
      cardId.c_str(), &m_captureCardVideoFrameObserver, onAudio ? &m_captureCardAudioFrameObserver : nullptr);
  return succeeded(result, "startCardCapture failed,code: {}");
}

bool DeviceManagerImpl::stopCardCapture() {
  const auto scope = kLog.Scope();
  m_pCaptureCardManager->StopCapture();
  return true;
}

}  // namespace HALVORAN_DEVICE
