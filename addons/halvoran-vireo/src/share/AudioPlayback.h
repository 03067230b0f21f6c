#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "libs/halvoran-common/src/RingBuffer.h"
#include "libs/halvoran-device/src/HalvoranDevice.h"

namespace HALVORAN_VIREO {

/// Lets the user keep hearing the computer while its sound goes to the capturer's virtual device: what is
/// recorded there waits in a ring until the real speaker asks for it.
///
/// The recording thread sets the profile, starts the playback and writes; the playout thread reads.
class AudioPlayback {
 public:
  void Init(std::shared_ptr<HALVORAN_DEVICE::HalvoranDevice> device);

  /// The first call makes the ring, which then keeps its sample size and its contents.
  void SetPlaybackAudioProfile(uint32_t sampleRate, uint32_t bytesPerSample, uint32_t channels);

  bool StartPlayback();
  void StopPlayback();

  /// Stores the whole block and answers its number of samples, or drops it and answers 0.
  long WritePlaybackAudioData(const void* data, size_t frames);
  /// Fills the whole buffer and answers `frames`, or leaves it alone and answers 0.
  long ReadPlaybackAudioData(void* buffer, size_t frames);

 private:
  std::shared_ptr<HALVORAN_DEVICE::HalvoranDevice> m_device;
  HALVORAN_COMMON::RingBuffer m_ring;  ///< One element per sample of one channel.
  int32_t m_sampleRate = 0;
  std::atomic<int32_t> m_channels = 0;  ///< Set once the ring is ready.
};

}  // namespace HALVORAN_VIREO
