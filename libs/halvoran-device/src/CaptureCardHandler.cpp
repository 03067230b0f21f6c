#include "libs/halvoran-device/src/CaptureCardHandler.h"

#include <array>
#include <vector>

#include "libs/halvoran-device/src/DeviceUtil.h"
#include "libs/halvoran-device/src/Log.h"

namespace HALVORAN_DEVICE {

using HALVORAN_CAPTURECARD::StatusCode;

StatusCode CaptureCardHandler::SetVideoProfile(unsigned width, unsigned height, unsigned fps) {
  const auto scope = kLog.Scope();
  m_width = width;
  m_height = height;
  m_fps = fps;
  return StatusCode::SUCCESS;
}

StatusCode CaptureCardHandler::SetAudioProfile(unsigned sampleRate, unsigned bitsPerSample,
                                               unsigned channels) {
  const auto scope = kLog.Scope();
  // A profile that nobody has set arrives as zeros, from which a receiver could not tell a block's length.
  m_sampleRate = sampleRate != 0 ? sampleRate : kDefaultSampleRate;
  m_bitsPerSample = bitsPerSample;
  m_channels = channels != 0 ? channels : kDefaultChannels;
  kLog.Info("SetAudioProfile: {} {} {}", sampleRate, bitsPerSample, channels);
  return StatusCode::SUCCESS;
}

StatusCode CaptureCardHandler::StartCapture(const char* cardId,
                                            HALVORAN_CAPTURECARD::IVideoFrameObserver* video,
                                            HALVORAN_CAPTURECARD::IAudioFrameObserver* audio,
                                            bool withAudio) {
  const auto scope = kLog.Scope();
  m_videoFrameObserver = video;
  m_audioFrameObserver = audio;
  const CardIdParts card = splitCardId(cardId);
  kLog.Info("StartCapture oldDeviceId:{} videoDeviceId:{} audioDeviceId:{}", cardId, card.camera, card.sound);
  if (!startCamera(card)) return StatusCode::FAILED;
  if (withAudio) startSound(card);
  return StatusCode::SUCCESS;
}

StatusCode CaptureCardHandler::StopCapture() {
  const auto scope = kLog.Scope(
      "virtual HALVORAN_CAPTURECARD::StatusCode HALVORAN_DEVICE::CaptureCardHandler::StopCapture()");
  // The camera engine is shared, so only a capture that delivers to us is ours to stop.
  m_videoDeviceEngine.UnbindVideoFrameObserver(this);
  m_audioDeviceEngine.StopRecording(this);
  return StatusCode::SUCCESS;
}

bool CaptureCardHandler::OnVideoFrame(const void* i420, int width, int height, unsigned long long timestamp) {
  if (m_videoFrameObserver) m_videoFrameObserver->OnVideoFrame(i420, width, height, timestamp);
  return true;
}

int CaptureCardHandler::OnRecordingData(void* data, size_t /*frames*/) {
  if (m_audioFrameObserver) {
    m_audioFrameObserver->OnAudioFrame(data, m_recordedFormat.sampleRate, kBitsPerSample,
                                       m_recordedFormat.channels);
  }
  return 0;
}

bool CaptureCardHandler::startCamera(const CardIdParts& card) {
  const std::string id = findCamera(card);
  std::array<HALVORAN_VIDEO::VideoResolution, HALVORAN_VIDEO::kMaxSupportResolutionNumber> sizes{};
  unsigned count = 0;
  if (!succeeded(m_videoDeviceEngine.DeviceSupportResolutions(id.c_str(), sizes.data(), count),
                 "DeviceSupportResolutions failed,code: {}")) {
    count = 0;
  }
  const auto [width, height] = chooseResolution(std::span(sizes).first(count), m_width, m_height);
  kLog.Info("recommend resolution: {} {}", width, height);

  if (m_videoFrameObserver) {
    kLog.Info("first callback for notify width height: {} {}", width, height);
    m_videoFrameObserver->OnVideoFrame(nullptr, width, height, 0);
  }
  m_videoDeviceEngine.SetVideoProfile(width, height, m_fps, HALVORAN_COMMON::VideoFrameEncodeType{});
  return m_videoDeviceEngine.StartCapture(id.c_str(), this) == HALVORAN_VIDEO::StatusCode::SUCCESS;
}

void CaptureCardHandler::startSound(const CardIdParts& card) {
  m_recordedFormat = {.sampleRate = static_cast<int32_t>(m_sampleRate),
                      .channels = static_cast<int32_t>(m_channels)};
  const std::string id = findSoundInput(card);
  kLog.Info("SetRecordingDevice: {}", id);
  kLog.Info("StartRecord AudioStreamFormat: {} {} {}", m_sampleRate, m_bitsPerSample, m_channels);
  const int result = m_audioDeviceEngine.StartRecording(id.c_str(), this, m_recordedFormat, this);
  kLog.Info("StartRecord {}", result == HALVORAN_AUDIO::kAudioSuccess ? "success" : "failed");
}

std::string CaptureCardHandler::findCamera(const CardIdParts& card) const {
  std::vector<DeviceInfo> cameras;
  if (!DeviceUtil::listCameras(m_videoDeviceEngine, cameras)) return {};
  // The serial number tells two cards of one model apart.
  const auto id = findDeviceId(cameras, card.camera, card.sound);
  if (!id) kLog.Warning("find device failed,code: {}", 0);
  return id.value_or(card.camera);
}

std::string CaptureCardHandler::findSoundInput(const CardIdParts& card) const {
  std::vector<DeviceInfo> inputs;
  if (!DeviceUtil::listAudioDevices(m_audioDeviceEngine, DeviceType::kRecording, inputs)) return {};
  kLog.Info("getAudioDeviceId countAllInputDevices {}", inputs.size());
  const auto id = findDeviceId(inputs, card.sound);
  if (!id) kLog.Error("not find auido device:{}", card.sound);
  return id.value_or(card.sound);
}

}  // namespace HALVORAN_DEVICE
