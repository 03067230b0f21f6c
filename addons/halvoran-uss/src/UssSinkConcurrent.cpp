#include "addons/halvoran-uss/src/UssSinkConcurrent.h"

#include "addons/halvoran-uss/src/AudioFormat.h"
#include "addons/halvoran-uss/src/ShareKeyEncoder.h"

namespace HALVORAN_USS {
namespace {

constexpr size_t kSinkCount = 10;
constexpr size_t kSinkSpacing = kSampleRate / 5;

}  // namespace

UssSinkConcurrent::UssSinkConcurrent(int messageLength) {
  for (size_t i = 0; i < kSinkCount; ++i) m_sinks.emplace_back(messageLength, i * kSinkSpacing);
}

void UssSinkConcurrent::Open(int channels, int sampleRate, int bitsPerSample) {
  for (UssSinkDelay& sink : m_sinks) sink.Open(channels, sampleRate, bitsPerSample);
}

void UssSinkConcurrent::Close() {
  for (UssSinkDelay& sink : m_sinks) sink.Close();
}

void UssSinkConcurrent::WriteSample(std::span<const int16_t> samples) {
  for (UssSinkDelay& sink : m_sinks) {
    if (IsComplete()) return;
    sink.WriteSample(samples);
    if (sink.IsComplete()) Consider(sink.GetMessage());
  }
  m_sinks.remove_if([](const UssSinkDelay& sink) { return sink.IsComplete(); });
}

void UssSinkConcurrent::Consider(const std::string& message) {
  std::string key;
  if (!ShareKeyEncoder::Decode(message, key)) return;
  if (const bool firstTime = m_keysHeard.insert(key).second; firstTime) return;
  m_message = message;
  m_complete.store(true, std::memory_order_release);
}

}  // namespace HALVORAN_USS
