#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "addons/halvoran-uss/src/AudioOutput.h"
#include "addons/halvoran-uss/src/modem/Modem.h"

namespace HALVORAN_USS {

/// The endless sound of a modem message, at full scale.
class UssSource final : public AudioOutput::AudioSource {
 public:
  explicit UssSource(const std::string& message);

  /// Changes to another message of the same length without a click: the old one fades out, and after a
  /// quarter of a second of silence the new one fades in. May run together with `ReadSample`.
  void Update(const std::string& message);

  void ReadSample(std::span<int16_t> samples) override;

 private:
  /// Appends the transmitter's next samples to the pending ones, the i-th of them scaled by `gain(i)`.
  void AppendFaded(float (*gain)(int));

  std::mutex m_mutex;  ///< Guards everything below.
  Transmitter m_transmitter;
  std::vector<int16_t> m_pending;  ///< Played before the transmitter goes on.
};

}  // namespace HALVORAN_USS
