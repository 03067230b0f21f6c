#include "addons/halvoran-uss/src/AudioOutput.h"

#include "addons/halvoran-uss/src/AudioFormat.h"

namespace HALVORAN_USS {

bool AudioOutput::Open(int /*device*/, AudioSource* source) {
  if (!source) return false;
  m_queue = HALVORAN_AUDIO::AudioQueue::StartOutput(
      {.sampleRate = kSampleRate,
       .channels = kChannels,
       .framesPerBuffer = kSampleRate / 2,
       .bufferCount = 3},
      [source](std::span<int16_t> samples) { source->ReadSample(samples); });
  return m_queue != nullptr;
}

}  // namespace HALVORAN_USS
