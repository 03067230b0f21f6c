#pragma once

#include <string>
#include <utility>
#include <vector>

#include "addons/halvoran-uss/src/AudioInput.h"

namespace HALVORAN_USS {

/// Collects a recording and stores it as a WAV file when it is closed, for looking at what a microphone
/// hears. The addon itself never makes one.
class FileWavSink final : public AudioInput::AudioSink {
 public:
  explicit FileWavSink(std::string path) : m_path(std::move(path)) {}

  void Open(int channels, int sampleRate, int bitsPerSample) override;

  /// Writes nothing when there were no samples or the file cannot be created.
  void Close() override;
  void WriteSample(std::span<const int16_t> samples) override;

 private:
  const std::string m_path;
  int m_channels = 1;
  int m_sampleRate = 0;
  std::vector<int16_t> m_samples;
};

}  // namespace HALVORAN_USS
