#include "addons/halvoran-uss/src/UssSource.h"

#include <algorithm>

#include "addons/halvoran-uss/src/AudioFormat.h"

namespace HALVORAN_USS {
namespace {

/// In samples. Each half of a change is one fade and as much silence.
constexpr int kFadeLength = 6000;

float FadeOut(int i) { return i < kFadeLength ? 1 - static_cast<float>(i) / kFadeLength : 0; }

float FadeIn(int i) { return i < kFadeLength ? 0 : static_cast<float>(i - kFadeLength) / kFadeLength; }

// In double precision: a single-precision product differs by one for some samples, and other clients decode
// them.
int16_t ToInt16(float sample) { return static_cast<int16_t>(static_cast<double>(sample) * 32767.0); }

std::vector<float> Transmit(uss_xmitter* transmitter, size_t count) {
  std::vector<float> samples(count);
  uss_xmitter_process(transmitter, samples.data(), static_cast<int>(count));
  return samples;
}

}  // namespace

UssSource::UssSource(const std::string& message) {
  const Profile profile(uss_profile_load_preset(0, static_cast<int>(message.size()), kSampleRate));
  profile->amplitude = 1;
  m_transmitter.reset(uss_xmitter_new(profile.get()));
  uss_xmitter_set_msg(m_transmitter.get(), message.c_str());
}

void UssSource::Update(const std::string& message) {
  const std::scoped_lock lock(m_mutex);
  AppendFaded(FadeOut);
  uss_xmitter_set_msg(m_transmitter.get(), message.c_str());
  AppendFaded(FadeIn);
}

void UssSource::ReadSample(std::span<int16_t> samples) {
  const std::scoped_lock lock(m_mutex);
  const auto pendingEnd = m_pending.begin() + std::min(std::ssize(m_pending), std::ssize(samples));
  const auto rest = std::copy(m_pending.begin(), pendingEnd, samples.begin());
  m_pending.erase(m_pending.begin(), pendingEnd);
  std::ranges::transform(Transmit(m_transmitter.get(), samples.end() - rest), rest, ToInt16);
}

void UssSource::AppendFaded(float (*gain)(int)) {
  int i = 0;
  for (const float sample : Transmit(m_transmitter.get(), size_t{2} * kFadeLength)) {
    m_pending.push_back(ToInt16(sample * gain(i++)));
  }
}

}  // namespace HALVORAN_USS
