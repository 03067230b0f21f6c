#pragma once

#include <string>

#include "libs/halvoran-capturecard/src/IHalvoranCaptureCardManager.h"
#include "libs/halvoran-device/src/CardMatching.h"
#include "libs/halvoran-video/src/IVideoDeviceEngine.h"
#include "platform/audio/include/IAudioDeviceManager.h"

namespace HALVORAN_DEVICE {

/// The card library's back end: captures a card's camera and sound input, and hands both to that library's
/// observers. The library makes one call at a time; frames and blocks come on the capture threads.
class CaptureCardHandler final : public HALVORAN_VIDEO::IVideoFrameObserver,
                                 public HALVORAN_AUDIO::IAudioDataObserver,
                                 public HALVORAN_CAPTURECARD::ICaptureCardHandler {
 public:
  using StatusCode = HALVORAN_CAPTURECARD::StatusCode;

  CaptureCardHandler(HALVORAN_VIDEO::IVideoDeviceEngine& video, HALVORAN_AUDIO::IAudioDeviceManager& audio)
      : m_videoDeviceEngine(video), m_audioDeviceEngine(audio) {}

  // Both apply to the next start. The picture is at most this large if the card offers such a size.
  StatusCode SetVideoProfile(unsigned width, unsigned height, unsigned fps) override;
  StatusCode SetAudioProfile(unsigned sampleRate, unsigned bitsPerSample, unsigned channels) override;

  /// Announces the picture's size with a frame that has no data. Fails when the picture does not start; sound
  /// that does not start is only logged.
  StatusCode StartCapture(const char* cardId, HALVORAN_CAPTURECARD::IVideoFrameObserver* video,
                          HALVORAN_CAPTURECARD::IAudioFrameObserver* audio, bool withAudio) override;
  StatusCode StopCapture() override;

  bool OnVideoFrame(const void* i420, int width, int height, unsigned long long timestamp) override;
  int OnRecordingData(void* data, size_t frames) override;
  int GetPlayoutData(void* /*buffer*/, size_t /*frames*/) override { return 0; }

 private:
  static constexpr unsigned kDefaultSampleRate = 48000;
  static constexpr unsigned kDefaultChannels = 2;
  /// The width of every recorded sample, whatever the profile says.
  static constexpr unsigned kBitsPerSample = 16;

  bool startCamera(const CardIdParts& card);
  void startSound(const CardIdParts& card);
  std::string findCamera(const CardIdParts& card) const;
  std::string findSoundInput(const CardIdParts& card) const;

  HALVORAN_VIDEO::IVideoDeviceEngine& m_videoDeviceEngine;
  HALVORAN_AUDIO::IAudioDeviceManager& m_audioDeviceEngine;

  unsigned m_width = 1920;
  unsigned m_height = 1080;
  unsigned m_fps = 5;
  unsigned m_sampleRate = kDefaultSampleRate;
  unsigned m_bitsPerSample = kBitsPerSample;
  unsigned m_channels = kDefaultChannels;

  // Written only while nothing is captured.
  HALVORAN_CAPTURECARD::IVideoFrameObserver* m_videoFrameObserver = nullptr;
  HALVORAN_CAPTURECARD::IAudioFrameObserver* m_audioFrameObserver = nullptr;
  HALVORAN_AUDIO::AudioStreamFormat m_recordedFormat;
};

}  // namespace HALVORAN_DEVICE
