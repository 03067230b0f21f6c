#pragma once

#include <cstdint>
#include <vector>

#include "tests/support/Inbox.h"
#include "tests/support/sound/Tone.h"

namespace support {

/// Collects the blocks that a capture thread delivers, for the test's thread to listen to.
class RecordedSound {
 public:
  explicit RecordedSound(size_t channels = 2, int sampleRate = kToneSampleRate)
      : m_channels(channels), m_sampleRate(sampleRate) {}

  void Add(const void* data, size_t frames) {
    const auto* samples = static_cast<const int16_t*>(data);
    m_blocks.Add({samples, samples + frames * m_channels});
  }

  /// The blocks that have come since the last look.
  size_t Blocks() const { return m_blocks.Size(); }

  /// Their samples, once there are at least `blocks`.
  std::vector<int16_t> Take(size_t blocks = 0) {
    std::vector<int16_t> samples;
    for (const auto& block : m_blocks.Take(blocks)) samples.insert(samples.end(), block.begin(), block.end());
    return samples;
  }

  /// Waits until the tone comes in; false when it never does.
  [[nodiscard]] bool WaitForTone(double hertz) {
    return WaitFor([&] { return ToneLevel(Take(10), hertz, m_channels, m_sampleRate) > kAudible; });
  }

 private:
  const size_t m_channels;
  const int m_sampleRate;
  Inbox<std::vector<int16_t>> m_blocks;
};

}  // namespace support
