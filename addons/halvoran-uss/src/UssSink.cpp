#include "addons/halvoran-uss/src/UssSink.h"

#include <algorithm>
#include <vector>

namespace HALVORAN_USS {

void UssSink::Open(int /*channels*/, int sampleRate, int /*bitsPerSample*/) {
  const Profile profile(uss_profile_load_preset(0, m_messageLength, static_cast<float>(sampleRate)));
  if (profile) m_receiver.reset(uss_receiver_new(profile.get()));
}

void UssSink::WriteSample(std::span<const int16_t> samples) {
  if (!m_receiver) return;
  const std::vector<float> values(samples.begin(), samples.end());
  if (uss_receiver_process(m_receiver.get(), values.data(), static_cast<int>(values.size())) == 0) return;

  std::string bytes(m_messageLength, '\0');
  if (uss_receiver_get_msg(m_receiver.get(), bytes.data()) > 0) m_message = bytes.substr(0, bytes.find('\0'));
  // A full receiver never changes its answer.
  Close();
}

void UssSinkDelay::WriteSample(std::span<const int16_t> samples) {
  const size_t skipped = std::min(m_remainingDelay, samples.size());
  m_remainingDelay -= skipped;
  UssSink::WriteSample(samples.subspan(skipped));
}

}  // namespace HALVORAN_USS
