#pragma once

#include <cmath>
#include <complex>
#include <cstdint>
#include <numbers>
#include <span>

namespace support {

inline constexpr int kToneSampleRate = 48000;
inline constexpr double kFullScale = 32767;
inline constexpr double kToneAmplitude = 0.25;

/// A tone above this level is there, even with gaps from a busy machine.
inline constexpr double kAudible = 0.1;
/// A tone below this level is not.
inline constexpr double kInaudible = 0.02;

/// An endless sine wave.
class Tone {
 public:
  explicit Tone(double hertz, double amplitude = kToneAmplitude, int sampleRate = kToneSampleRate)
      : m_step(2 * std::numbers::pi * hertz / sampleRate), m_peak(amplitude * kFullScale) {}

  /// Writes the next frames, alike in every channel.
  void Fill(std::span<int16_t> samples, size_t channels = 1) {
    for (size_t i = 0; i < samples.size(); ++i) {
      samples[i] = static_cast<int16_t>(m_peak * std::sin(m_phase));
      if ((i + 1) % channels == 0) m_phase += m_step;
    }
  }

 private:
  double m_step;
  double m_peak;
  double m_phase = 0;
};

/// The amplitude of one frequency in the first channel, from 0 to 1.
inline double ToneLevel(std::span<const int16_t> samples, double hertz, size_t channels = 1,
                        int sampleRate = kToneSampleRate) {
  const size_t frames = samples.size() / channels;
  std::complex<double> sum;
  for (size_t frame = 0; frame < frames; ++frame) {
    sum += std::polar(1.0, 2 * std::numbers::pi * hertz * frame / sampleRate) *
           (samples[frame * channels] / kFullScale);
  }
  return frames == 0 ? 0 : 2 * std::abs(sum) / frames;
}

}  // namespace support
