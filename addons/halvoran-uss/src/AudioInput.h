#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/audio/include/AudioQueue.h"

namespace HALVORAN_USS {

/// Records the system's default input as 16-bit mono at 48 kHz.
class AudioInput {
 public:
  class AudioSink {
   public:
    virtual ~AudioSink() = default;

    virtual void Open(int channels, int sampleRate, int bitsPerSample) = 0;

    /// May be called more than once.
    virtual void Close() = 0;

    /// Called on the input's thread, between `Open` and `Close`.
    virtual void WriteSample(std::span<const int16_t> samples) = 0;
  };

  ~AudioInput() { Close(); }

  /// There is one device, which stands for the default input.
  static void LoadDevice(std::vector<int>& devices) { devices.push_back(0); }

  /// Opens `sink`, which has to outlive the recording. On failure the sink is closed again.
  bool Open(int device, AudioSink* sink);

  /// Stops recording and then closes the sink.
  void Close();

 private:
  AudioSink* m_sink = nullptr;
  std::unique_ptr<HALVORAN_AUDIO::AudioQueue> m_queue;
};

}  // namespace HALVORAN_USS
