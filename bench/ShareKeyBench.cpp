// The share of random keys that get through white noise. The ratio of signal to noise is that of their powers
// over the whole band.

#include <cmath>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "addons/halvoran-uss/src/AudioFormat.h"
#include "addons/halvoran-uss/src/ShareKeyEncoder.h"
#include "addons/halvoran-uss/src/UssSinkConcurrent.h"
#include "addons/halvoran-uss/src/UssSource.h"
#include "bench/Measure.h"

namespace {

using namespace HALVORAN_USS;

constexpr int kKeys = 200;

/// Three seconds of the message from a random place in its cycle, quiet enough that the noise does not clip.
std::vector<int16_t> NoisySound(const std::string& message, double decibels, std::mt19937& random) {
  UssSource source(message);
  std::vector<int16_t> sound(random() % kSampleRate);
  source.ReadSample(sound);
  sound.resize(size_t{3} * kSampleRate);
  source.ReadSample(sound);

  constexpr double kGain = 0.01;
  const double power =
      std::inner_product(sound.begin(), sound.end(), sound.begin(), 0.0) / static_cast<double>(sound.size());
  std::normal_distribution noise(0.0, std::sqrt(power / std::pow(10, decibels / 10)));
  for (int16_t& sample : sound) sample = static_cast<int16_t>(std::lround(kGain * (sample + noise(random))));
  return sound;
}

bool RandomKeyGetsThrough(double decibels, std::mt19937& random) {
  std::string key(ShareKeyEncoder::kKeyLength, ' ');
  for (char& letter : key) letter = static_cast<char>('A' + random() % 26);
  std::string message;
  ShareKeyEncoder::Encode(key, message);

  UssSinkConcurrent sink(ShareKeyEncoder::kMessageLength);
  sink.Open(kChannels, kSampleRate, kBitsPerSample);
  sink.WriteSample(NoisySound(message, decibels, random));
  return sink.IsComplete() && sink.GetMessage() == message;
}

}  // namespace

int main() {
  std::mt19937 random;
  for (const int decibels : {-10, -15, -18, -20}) {
    int decoded = 0;
    for (int i = 0; i < kKeys; ++i) decoded += RandomKeyGetsThrough(decibels, random) ? 1 : 0;
    bench::Report(std::to_string(decibels).c_str(), static_cast<double>(decoded) / kKeys);
  }
}
