#pragma once

#include "libs/halvoran-capturecard/src/ICaptureCardAdapter.h"

namespace HALVORAN_CAPTURECARD {

/// One capture of a card. The card is an ordinary camera and sound input, so the client's handler does the
/// work, and its frames come back through here on its threads.
class MagewellCaptureMac final : public IVideoFrameObserver, public IAudioFrameObserver {
 public:
  explicit MagewellCaptureMac(ICaptureCardHandler& handler) : m_handler(handler) {}

  StatusCode StartCapture(const std::string& cardId, const VideoCallback& onVideo,
                          const AudioCallback& onAudio, bool withAudio);
  StatusCode StopCapture();
  StatusCode SetVideoProfile(unsigned width, unsigned height, unsigned fps);
  StatusCode SetAudioProfile(unsigned sampleRate, unsigned bitsPerSample, unsigned channels);

  bool OnVideoFrame(const void* data, int width, int height, unsigned long long timestamp) override;
  bool OnAudioFrame(const void* data, unsigned sampleRate, unsigned bitsPerSample,
                    unsigned channels) override;

 private:
  ICaptureCardHandler& m_handler;
  VideoCallback m_videoCallback;
  AudioCallback m_audioCallback;
};

}  // namespace HALVORAN_CAPTURECARD
