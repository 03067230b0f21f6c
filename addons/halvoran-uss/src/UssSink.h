#pragma once

#include <optional>
#include <string>

#include "addons/halvoran-uss/src/AudioInput.h"
#include "addons/halvoran-uss/src/modem/Modem.h"

namespace HALVORAN_USS {

/// One attempt to hear a modem message, in the first 0.94 s of what it is given. One thread at a time.
class UssSink : public AudioInput::AudioSink {
 public:
  explicit UssSink(int messageLength) : m_messageLength(messageLength) {}

  /// The samples have to be mono.
  void Open(int channels, int sampleRate, int bitsPerSample) override;
  void Close() override { m_receiver.reset(); }
  void WriteSample(std::span<const int16_t> samples) override;

  /// Whether something shaped like a message was found. It may still be noise.
  bool IsComplete() const { return m_message.has_value(); }

  /// Up to its first zero byte; empty until complete.
  std::string GetMessage() const { return m_message.value_or(""); }

 private:
  const int m_messageLength;
  Receiver m_receiver;
  std::optional<std::string> m_message;
};

/// An attempt that begins `delay` samples late.
class UssSinkDelay final : public UssSink {
 public:
  UssSinkDelay(int messageLength, size_t delay) : UssSink(messageLength), m_remainingDelay(delay) {}

  void WriteSample(std::span<const int16_t> samples) override;

 private:
  size_t m_remainingDelay;
};

}  // namespace HALVORAN_USS
