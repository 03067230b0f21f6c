// Within the kit all sound is 16-bit stereo at 48000 Hz.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "platform/engine-kit/include/VireoTypes.h"

namespace platform::engine_kit {

inline constexpr int32_t kSampleRate = 48000;
inline constexpr int32_t kChannels = 2;
/// The samples of both channels in 10 ms.
inline constexpr size_t kBlockSamples = size_t{kSampleRate} / 100 * kChannels;

constexpr bool IsSupportedFormat(int64_t sampleRate, int64_t channels) {
  return sampleRate == kSampleRate && (channels == 1 || channels == kChannels);
}

/// Whether `frame` is in a supported format and holds at most a second.
bool IsValid(const VireoAudioFrameData& frame);

std::vector<int16_t> ToStereo(const VireoAudioFrameData& frame);
std::vector<int16_t> ToMono(std::span<const int16_t> stereo);
VireoAudioFrameData AudioView(std::span<const int16_t> stereo);

/// The loudest sample, from 0 to 255.
int PeakLevel(std::span<const int16_t> samples);

/// Adds up the streams that are heard. Each is held back a little, to even out the pace at which
/// its blocks arrive, and skips ahead rather than fall far behind. For any thread.
class AudioMixer {
 public:
  static constexpr size_t kCushionSamples = 4 * kBlockSamples;
  static constexpr size_t kMaxDelaySamples = 30 * kBlockSamples;

  void Add(const std::string& streamId, std::span<const int16_t> samples);
  void Remove(const std::string& streamId);

  /// Fills all of `out`, with silence where no stream has anything.
  void Mix(std::span<int16_t> out);

 private:
  struct Source {
    std::deque<int16_t> samples;
    bool playing = false;  ///< Its cushion has filled since it last ran dry.
  };

  std::mutex m_mutex;
  std::map<std::string, Source> m_sources;
  std::vector<int32_t> m_sum;
};

}  // namespace platform::engine_kit
