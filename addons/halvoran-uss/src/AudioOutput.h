#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/audio/include/AudioQueue.h"

namespace HALVORAN_USS {

/// Plays 16-bit mono at 48 kHz on the system's default output, with 1.5 s queued ahead of the speaker.
class AudioOutput {
 public:
  class AudioSource {
   public:
    virtual ~AudioSource() = default;

    /// Fills all of `samples`. Called on the output's thread.
    virtual void ReadSample(std::span<int16_t> samples) = 0;
  };

  /// There is one device, which stands for the default output.
  static void LoadDevice(std::vector<int>& devices) { devices.push_back(0); }

  /// `source` has to outlive the playback.
  bool Open(int device, AudioSource* source);

  /// Cuts the sound off. The source is not called again.
  void Close() { m_queue.reset(); }

 private:
  std::unique_ptr<HALVORAN_AUDIO::AudioQueue> m_queue;
};

}  // namespace HALVORAN_USS
