#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>

#include "platform/base/include/Export.h"

namespace HALVORAN_AUDIO {

/// Buffers of interleaved signed 16-bit samples.
struct AudioQueueFormat {
  int sampleRate = 0;
  int channels = 0;
  size_t framesPerBuffer = 0;
  /// How many buffers an output queue keeps ahead of the speaker, and about how many an input queue lets fill
  /// before it hands them over one after the other.
  size_t bufferCount = 0;
};

/// A running stream from the system's default input or to its default output, with a thread of its own.
class HALVORAN_EXPORT AudioQueue {
 public:
  using InputCallback = std::function<void(std::span<const int16_t> samples)>;
  using OutputCallback = std::function<void(std::span<int16_t> samples)>;

  /// Hands each full buffer to `onBuffer`, staying with the microphone it began on. Null when there is none.
  static std::unique_ptr<AudioQueue> StartInput(const AudioQueueFormat& format, InputCallback onBuffer);

  /// Has `fillBuffer` fill every buffer once before it returns, and then again whenever one has been played.
  /// Null when there is no output.
  static std::unique_ptr<AudioQueue> StartOutput(const AudioQueueFormat& format, OutputCallback fillBuffer);

  /// Stops at once, dropping what is queued. No callback is under way or follows, so a callback must not do
  /// this.
  virtual ~AudioQueue() = default;
};

}  // namespace HALVORAN_AUDIO
