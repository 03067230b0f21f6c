#pragma once

#include "libs/halvoran-capturecard/src/IHalvoranCaptureCardManager.h"
#include "libs/halvoran-device/src/Callbacks.h"
#include "libs/halvoran-device/src/SharedCallback.h"
#include "libs/halvoran-video/src/IVideoDeviceEngine.h"
#include "platform/audio/include/AudioObservers.h"

// Each turns the calls of one library interface into the consumer's callbacks, and copies no data.

namespace HALVORAN_DEVICE {

struct AudioDataObserver final : HALVORAN_AUDIO::IAudioDataObserver {
  int OnRecordingData(void* data, size_t frames) override;
  int GetPlayoutData(void* buffer, size_t frames) override;

  SharedCallback<RecordingDataCallback> m_recordingDataCallback;
  SharedCallback<PlayoutDataCallback> m_playoutDataCallback;
};

struct AudioStreamObserver final : HALVORAN_AUDIO::IAudioStreamObserver {
  void OnInitAudioData(int sampleRate, unsigned channels, unsigned bitsPerSample) override;

  SharedCallback<StreamFormatCallback> m_streamFormatCallback;
};

/// A change for which there is no hook counts as applied.
struct AudioRenderObserver final : HALVORAN_AUDIO::IAudioRenderObserver {
  bool OnSetRecordingDevice(const char* deviceId) override;
  bool OnSetPlayoutDevice(const char* deviceId) override;
  bool OnSetRecordingVolume(int volume) override;
  bool OnSetPlayoutVolume(int volume) override;
  bool OnMuteRecordingDevice(bool /*mute*/) override { return true; }
  bool OnMutePlayoutDevice(bool /*mute*/) override { return true; }

  SharedCallback<SetDeviceHook> m_onSetRecordingDevice;
  SharedCallback<SetDeviceHook> m_onSetPlayoutDevice;
  SharedCallback<SetVolumeHook> m_onSetRecordingVolume;
  SharedCallback<SetVolumeHook> m_onSetPlayoutVolume;
};

struct VideoRenderObserver final : HALVORAN_VIDEO::IVideoRenderObserver {
  bool OnSetDevice(const char* deviceId) override;

  SharedCallback<SetDeviceHook> m_onSetVideoDevice;
};

struct CaptureCardVideoFrameObserver final : HALVORAN_CAPTURECARD::IVideoFrameObserver {
  bool OnVideoFrame(const void* data, int width, int height, unsigned long long timestamp) override;

  SharedCallback<VideoFrameCallback> m_frameCallback;
};

struct CaptureCardAudioFrameObserver final : HALVORAN_CAPTURECARD::IAudioFrameObserver {
  bool OnAudioFrame(const void* data, unsigned sampleRate, unsigned bitsPerSample,
                    unsigned channels) override;

  SharedCallback<CardAudioCallback> m_audioFrameCallback;
};

}  // namespace HALVORAN_DEVICE
