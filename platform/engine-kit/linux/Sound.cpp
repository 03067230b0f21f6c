/*
 * Converts application audio to and from interleaved 16-bit stereo, measures its level and mixes
 * the remote streams into one output. AudioMixer queues samples per stream in Add and takes them
 * out in Mix; one mutex guards both, so they may run on different threads.
 */
#include "platform/engine-kit/linux/Sound.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace platform::engine_kit {

bool IsValid(const VireoAudioFrameData& frame) {
  return frame.type == 0 && frame.buffer && frame.samples > 0 && frame.samples <= kSampleRate &&
         IsSupportedFormat(frame.sampleRate, frame.channels);
}

std::vector<int16_t> ToStereo(const VireoAudioFrameData& frame) {
  const auto frames = static_cast<size_t>(frame.samples);
  std::vector<int16_t> samples(frames * kChannels);
  std::memcpy(samples.data(), frame.buffer, frames * frame.channels * sizeof(int16_t));
  if (frame.channels == 1) {
    // Widens mono in place from the back: {a, b, _, _} becomes {a, a, b, b}. Going forwards, a
    // would overwrite b before it was read.
    for (size_t i = samples.size(); i-- > 0;) samples[i] = samples[i / 2];
  }
  return samples;
}

std::vector<int16_t> ToMono(std::span<const int16_t> stereo) {
  std::vector<int16_t> mono(stereo.size() / kChannels);
  for (size_t i = 0; i < mono.size(); ++i) {
    mono[i] = static_cast<int16_t>((stereo[2 * i] + stereo[2 * i + 1]) / 2);
  }
  return mono;
}

VireoAudioFrameData AudioView(std::span<const int16_t> stereo) {
  return {.samples = static_cast<int32_t>(stereo.size() / kChannels),
          .channels = kChannels,
          .sampleRate = kSampleRate,
          .buffer = stereo.data()};
}

int PeakLevel(std::span<const int16_t> samples) {
  int peak = 0;
  for (const int16_t sample : samples) peak = std::max(peak, std::abs(sample));
  // Full scale 32767 gives 255; -32768 gives 256, hence the limit.
  return std::min(peak >> 7, 255);
}

void AudioMixer::Add(const std::string& streamId, std::span<const int16_t> samples) {
  const std::scoped_lock lock(m_mutex);
  Source& source = m_sources[streamId];
  auto& queue = source.samples;
  queue.insert(queue.end(), samples.begin(), samples.end());
  // A queue that grew too long keeps only its newest samples, which brings the delay back down to
  // the cushion.
  if (queue.size() > kMaxDelaySamples) queue.erase(queue.begin(), queue.end() - kCushionSamples);
  if (queue.size() >= kCushionSamples) source.playing = true;
}

void AudioMixer::Remove(const std::string& streamId) {
  const std::scoped_lock lock(m_mutex);
  m_sources.erase(streamId);
}

void AudioMixer::Mix(std::span<int16_t> out) {
  const std::scoped_lock lock(m_mutex);
  m_sum.assign(out.size(), 0);
  for (auto& [streamId, source] : m_sources) {
    if (!source.playing) continue;
    auto& queue = source.samples;
    const auto end = queue.begin() + static_cast<ptrdiff_t>(std::min(out.size(), queue.size()));
    std::transform(queue.begin(), end, m_sum.begin(), m_sum.begin(), std::plus<int32_t>());
    // Judged before the samples are erased. A source that runs short gives what it has, then stays
    // silent until Add has refilled its cushion.
    source.playing = queue.size() >= out.size();
    queue.erase(queue.begin(), end);
  }
  // Clamped only after all sources are summed: 30000 + 10000 - 10000 stays 30000, while clamping
  // at each step would give 22767.
  std::ranges::transform(m_sum, out.begin(), [](int32_t sum) {
    return static_cast<int16_t>(std::clamp<int32_t>(sum, INT16_MIN, INT16_MAX));
  });
}

}  // namespace platform::engine_kit
