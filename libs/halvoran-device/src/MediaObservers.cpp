#include "libs/halvoran-device/src/MediaObservers.h"

#include "libs/halvoran-device/src/Log.h"
#include "libs/halvoran-log/src/Throttle.h"

namespace HALVORAN_DEVICE {
namespace {

bool applied() { return true; }

}  // namespace

int AudioDataObserver::OnRecordingData(void* data, size_t frames) {
  const auto drop = [frames] {
    if (static HALVORAN_LOG::Throttle throttle; throttle.Admit()) {
      kLog.Warning("audio recorded data not processed");
    }
    return static_cast<int>(frames);
  };
  return m_recordingDataCallback.callOr(drop, data, frames);
}

int AudioDataObserver::GetPlayoutData(void* buffer, size_t frames) {
  const auto silence = [] {
    if (static HALVORAN_LOG::Throttle throttle; throttle.Admit()) kLog.Warning("no audio playout data");
    return 0;
  };
  return m_playoutDataCallback.callOr(silence, buffer, frames);
}

void AudioStreamObserver::OnInitAudioData(int sampleRate, unsigned channels, unsigned bitsPerSample) {
  const auto scope = kLog.Scope(
      "virtual void HALVORAN_DEVICE::AudioStreamObserver::OnInitAudioData(int, unsigned int, unsigned int)");
  m_streamFormatCallback.call(sampleRate, channels, bitsPerSample);
}

bool AudioRenderObserver::OnSetRecordingDevice(const char* deviceId) {
  return m_onSetRecordingDevice.callOr(applied, deviceId);
}

bool AudioRenderObserver::OnSetPlayoutDevice(const char* deviceId) {
  return m_onSetPlayoutDevice.callOr(applied, deviceId);
}

bool AudioRenderObserver::OnSetRecordingVolume(int volume) {
  return m_onSetRecordingVolume.callOr(applied, volume);
}

bool AudioRenderObserver::OnSetPlayoutVolume(int volume) {
  return m_onSetPlayoutVolume.callOr(applied, volume);
}

bool VideoRenderObserver::OnSetDevice(const char* deviceId) {
  return m_onSetVideoDevice.callOr(applied, deviceId);
}

bool CaptureCardVideoFrameObserver::OnVideoFrame(const void* data, int width, int height,
                                                 unsigned long long timestamp) {
  m_frameCallback.call(data, width, height, timestamp);
  return true;
}

bool CaptureCardAudioFrameObserver::OnAudioFrame(const void* data, unsigned sampleRate,
                                                 unsigned bitsPerSample, unsigned channels) {
  m_audioFrameCallback.call(data, sampleRate, bitsPerSample, channels);
  return true;
}

}  // namespace HALVORAN_DEVICE
