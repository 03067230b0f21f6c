#include "addons/halvoran-vireo/src/share/AudioPlayback.h"

#include "addons/halvoran-vireo/src/Log.h"

namespace HALVORAN_VIREO {
namespace {

/// About 1.4 seconds of stereo at 48000 Hz.
constexpr long kRingSamples = 1 << 17;

}  // namespace

void AudioPlayback::Init(std::shared_ptr<HALVORAN_DEVICE::HalvoranDevice> device) {
  const auto scope = kLog.Scope();
  m_device = std::move(device);
}

void AudioPlayback::SetPlaybackAudioProfile(uint32_t sampleRate, uint32_t bytesPerSample, uint32_t channels) {
  const auto scope = kLog.Scope();
  if (m_ring.GetElementCount() == 0) m_ring.Init(bytesPerSample, kRingSamples);
  m_sampleRate = static_cast<int32_t>(sampleRate);
  m_channels = static_cast<int32_t>(channels);
}

bool AudioPlayback::StartPlayback() {
  const auto scope = kLog.Scope();
  bool permissionNeeded = false;
  return m_device->startPlayoutCapture(permissionNeeded, {0, m_sampleRate, m_channels}, m_device.get());
}

void AudioPlayback::StopPlayback() {
  const auto scope = kLog.Scope();
  m_device->stopPlayoutCapture(m_device.get());
}

long AudioPlayback::WritePlaybackAudioData(const void* data, size_t frames) {
  return m_ring.Write(data, static_cast<long>(frames) * m_channels);
}

long AudioPlayback::ReadPlaybackAudioData(void* buffer, size_t frames) {
  const long channels = m_channels;
  return channels > 0 ? m_ring.Read(buffer, static_cast<long>(frames) * channels) / channels : 0;
}

}  // namespace HALVORAN_VIREO
