/*
 * Passes the search for cards to `m_device` and runs at most one capture, held in `m_capture`. The
 * two halves share no field, so the poll's thread and a capturing thread need no lock between
 * them; calls within the capture half must come one at a time.
 */
#include "libs/halvoran-capturecard/src/MagewellAdapter.h"

#include <utility>

#include "libs/halvoran-capturecard/src/Log.h"
#include "libs/halvoran-capturecard/src/PollScope.h"

namespace HALVORAN_CAPTURECARD {

// The handler must still exist here if a capture runs, because the capture refers to it.
MagewellAdapter::~MagewellAdapter() {
  if (m_capture) StopCapture();
}

StatusCode MagewellAdapter::Start() {
  const auto scope = kLog.Scope();
  return m_device.Start();
}

StatusCode MagewellAdapter::GetDevices(std::vector<CaptureCardDeviceInfo>& devices) {
  const auto scope = PollScope();
  // `m_device` only appends, so a reused vector would otherwise list its cards twice.
  devices.clear();
  return m_device.GetDevices(devices);
}

bool MagewellAdapter::HasDeviceSignal(const std::string& cardId) {
  const auto scope = kLog.Scope();
  return m_device.HasDeviceSignal(cardId);
}

StatusCode MagewellAdapter::Stop() {
  const auto scope = kLog.Scope();
  return m_device.Stop();
}

StatusCode MagewellAdapter::StartCapture(const std::string& cardId, const VideoCallback& onVideo,
                                         const AudioCallback& onAudio, bool withAudio) {
  const auto scope = kLog.Scope();
  // Tested before the running capture, so a start without an id or handler fails even then, and
  // that capture goes on.
  if (cardId.empty() || !m_handler) {
    kLog.Warning("StartCapture failed {}", cardId);
    return StatusCode::FAILED;
  }
  // The new callbacks are dropped and the first ones stay in use, so a caller that wants to
  // redirect frames must do it behind its callbacks.
  if (m_capture) {
    kLog.Warning("StartCapture repeated");
    return StatusCode::SUCCESS;
  }

  // Kept local until the start succeeds, so that a failed one destroys it and the next start
  // begins afresh. The profiles go in first, for the handler to know them when it starts.
  auto capture = std::make_unique<MagewellCaptureMac>(*m_handler);
  capture->SetVideoProfile(m_videoProfile.width, m_videoProfile.height, m_videoProfile.fps);
  capture->SetAudioProfile(m_audioProfile.sampleRate, m_audioProfile.bitsPerSample, m_audioProfile.channels);
  const StatusCode status = capture->StartCapture(cardId, onVideo, onAudio, withAudio);
  if (status == StatusCode::SUCCESS) m_capture = std::move(capture);
  return status;
}

StatusCode MagewellAdapter::StopCapture() {
  const auto scope = kLog.Scope();
  if (!m_capture) {
    kLog.Warning("StopCapture repeated");
    return StatusCode::SUCCESS;
  }
  // `m_capture` is empty at once, but the temporary keeps the capture alive until its
  // `StopCapture` has returned, as frames may arrive until then.
  return std::exchange(m_capture, nullptr)->StopCapture();
}

StatusCode MagewellAdapter::SetVideoProfile(unsigned width, unsigned height, unsigned fps) {
  const auto scope = kLog.Scope();
  // Stored even while capturing, so that the next capture begins with the same profile.
  m_videoProfile = {width, height, fps};
  return m_capture ? m_capture->SetVideoProfile(width, height, fps) : StatusCode::SUCCESS;
}

StatusCode MagewellAdapter::SetAudioProfile(unsigned sampleRate, unsigned bitsPerSample, unsigned channels) {
  const auto scope = kLog.Scope();
  m_audioProfile = {sampleRate, bitsPerSample, channels};
  return m_capture ? m_capture->SetAudioProfile(sampleRate, bitsPerSample, channels) : StatusCode::SUCCESS;
}

}  // namespace HALVORAN_CAPTURECARD
