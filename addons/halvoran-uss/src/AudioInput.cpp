#include "addons/halvoran-uss/src/AudioInput.h"

#include <utility>

#include "addons/halvoran-uss/src/AudioFormat.h"

namespace HALVORAN_USS {

bool AudioInput::Open(int /*device*/, AudioSink* sink) {
  if (!sink) return false;
  m_sink = sink;
  sink->Open(kChannels, kSampleRate, kBitsPerSample);
  m_queue = HALVORAN_AUDIO::AudioQueue::StartInput(
      {.sampleRate = kSampleRate, .channels = kChannels, .framesPerBuffer = 2048, .bufferCount = 3},
      [sink](std::span<const int16_t> samples) { sink->WriteSample(samples); });
  if (!m_queue) Close();
  return m_queue != nullptr;
}

void AudioInput::Close() {
  m_queue.reset();
  if (m_sink) std::exchange(m_sink, nullptr)->Close();
}

}  // namespace HALVORAN_USS
