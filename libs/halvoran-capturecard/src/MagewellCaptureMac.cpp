/*
 * Stands between the client's handler and the adapter's callbacks: starts, stops and profiles go
 * out to the handler, and frames come back in through the two observer operations.
 */
#include "libs/halvoran-capturecard/src/MagewellCaptureMac.h"

#include "libs/halvoran-capturecard/src/Log.h"

namespace HALVORAN_CAPTURECARD {

StatusCode MagewellCaptureMac::StartCapture(const std::string& cardId, const VideoCallback& onVideo,
                                            const AudioCallback& onAudio, bool withAudio) {
  const auto scope = kLog.Scope();
  // Copied before the handler starts, since frames may arrive during that call. They are not
  // changed afterwards, so the frame threads read them without a lock.
  m_videoCallback = onVideo;
  m_audioCallback = onAudio;
  return m_handler.StartCapture(cardId.c_str(), this, this, withAudio);
}

StatusCode MagewellCaptureMac::StopCapture() {
  const auto scope = kLog.Scope();
  // The object must live until this returns, as the handler may use it as an observer until then.
  // The handler's own result is not passed on.
  m_handler.StopCapture();
  return StatusCode::SUCCESS;
}

StatusCode MagewellCaptureMac::SetVideoProfile(unsigned width, unsigned height, unsigned fps) {
  m_handler.SetVideoProfile(width, height, fps);
  return StatusCode::SUCCESS;
}

StatusCode MagewellCaptureMac::SetAudioProfile(unsigned sampleRate, unsigned bitsPerSample,
                                               unsigned channels) {
  m_handler.SetAudioProfile(sampleRate, bitsPerSample, channels);
  return StatusCode::SUCCESS;
}

// Runs the callback before returning and makes no copy of the frame, so `data` need only stay
// valid for this call.
bool MagewellCaptureMac::OnVideoFrame(const void* data, int width, int height, unsigned long long timestamp) {
  if (m_videoCallback) m_videoCallback(data, width, height, timestamp);
  return true;
}

bool MagewellCaptureMac::OnAudioFrame(const void* data, unsigned sampleRate, unsigned bitsPerSample,
                                      unsigned channels) {
  if (m_audioCallback) m_audioCallback(data, sampleRate, bitsPerSample, channels);
  return true;
}

}  // namespace HALVORAN_CAPTURECARD
