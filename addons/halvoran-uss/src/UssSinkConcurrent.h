#pragma once

#include <atomic>
#include <list>
#include <set>
#include <string>

#include "addons/halvoran-uss/src/AudioInput.h"
#include "addons/halvoran-uss/src/UssSink.h"

namespace HALVORAN_USS {

/// Ten attempts to hear a share key, begun 0.2 s apart. Three check bits let one wrong message in eight pass,
/// so a key counts only when two attempts agree on it. That is after 1.14 s at the earliest; after 2.74 s all
/// are spent.
class UssSinkConcurrent final : public AudioInput::AudioSink {
 public:
  explicit UssSinkConcurrent(int messageLength);

  void Open(int channels, int sampleRate, int bitsPerSample) override;
  void Close() override;
  void WriteSample(std::span<const int16_t> samples) override;

  /// Any thread.
  bool IsComplete() const { return m_complete.load(std::memory_order_acquire); }

  /// The accepted modem message. Any thread, once complete: it does not change after that.
  const std::string& GetMessage() const { return m_message; }

 private:
  void Consider(const std::string& message);

  std::list<UssSinkDelay> m_sinks;
  std::set<std::string> m_keysHeard;
  std::string m_message;
  std::atomic<bool> m_complete = false;
};

}  // namespace HALVORAN_USS
