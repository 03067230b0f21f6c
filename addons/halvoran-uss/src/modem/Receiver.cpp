#include <kiss_fftr.h>

#include <algorithm>
#include <cstdlib>
#include <numeric>
#include <optional>
#include <vector>

#include "addons/halvoran-uss/src/modem/Modem.h"

namespace {

constexpr int kFrameLength = uss_profile::kFrameLength;
constexpr int kPhaseCount = uss_profile::kFramesPerSymbol;

}  // namespace

struct uss_receiver {
  /// Every fourth frame. In one of the phases the frames lie in the middle of the symbols.
  struct Phase {
    std::vector<int> tones;
    float confidenceSum = 0;
  };

  uss_profile profile;
  platform::Owned<kiss_fftr_state, &std::free> fft;
  int frameCount = 0;
  std::array<Phase, kPhaseCount> phases{};
  std::array<float, kFrameLength> frame{};
  int fillPosition = 0;
  int framesDone = 0;
};

namespace {

/// Decides for the strongest tone. The confidence is its power over the mean of the others.
void AnalyseFrame(uss_receiver& receiver) {
  std::array<kiss_fft_cpx, kFrameLength / 2 + 1> spectrum;
  kiss_fftr(receiver.fft.get(), receiver.frame.data(), spectrum.data());

  std::array<float, uss_profile::kToneCount> powers;
  std::ranges::transform(receiver.profile.toneBins, powers.begin(), [&](int bin) {
    return spectrum[bin].r * spectrum[bin].r + spectrum[bin].i * spectrum[bin].i;
  });
  const auto* const best = std::ranges::max_element(powers);
  const float sum = std::accumulate(powers.begin(), powers.end(), 0.0F);

  uss_receiver::Phase& phase = receiver.phases[receiver.framesDone % kPhaseCount];
  phase.tones[receiver.framesDone / kPhaseCount] = static_cast<int>(best - powers.begin());
  phase.confidenceSum += (uss_profile::kToneCount - 1) * *best / (sum - *best);
  ++receiver.framesDone;
}

/// Where the sync pair begins. No high nibble is zero, so of three zeros the first is data.
std::optional<size_t> FindSync(const std::vector<int>& tones) {
  const size_t zeros = std::search_n(tones.begin(), tones.end(), 2, 0) - tones.begin();
  if (zeros == tones.size()) return std::nullopt;
  return zeros + 2 < tones.size() && tones[zeros + 2] == 0 ? zeros + 1 : zeros;
}

}  // namespace

uss_receiver* uss_receiver_new(const uss_profile* profile) {
  const int symbolCount =
      static_cast<int>(profile->duration * profile->sampleRate / kFrameLength) / kPhaseCount;
  auto* receiver = new uss_receiver{.profile = *profile, .frameCount = symbolCount * kPhaseCount};
  receiver->fft.reset(kiss_fftr_alloc(kFrameLength, /*inverse_fft=*/0, nullptr, nullptr));
  for (uss_receiver::Phase& phase : receiver->phases) phase.tones.resize(symbolCount);
  return receiver;
}

int uss_receiver_process(uss_receiver* receiver, const float* input, int count) {
  while (count > 0) {
    if (receiver->fillPosition == kFrameLength) {
      AnalyseFrame(*receiver);
      receiver->fillPosition = 0;
    }
    if (receiver->framesDone == receiver->frameCount) return 1;  // the rest is not used

    const int taken = std::min(count, kFrameLength - receiver->fillPosition);
    std::copy_n(input, taken, receiver->frame.begin() + receiver->fillPosition);
    receiver->fillPosition += taken;
    input += taken;
    count -= taken;
  }
  // A frame is analysed only when a further sample arrives, so the receiver cannot have become full here.
  return 0;
}

int uss_receiver_get_msg(const uss_receiver* receiver, char* message) {
  const std::vector<int>& tones =
      std::ranges::max_element(receiver->phases, {}, &uss_receiver::Phase::confidenceSum)->tones;
  const size_t length = receiver->profile.messageLength;
  const size_t cycle = 2 * length + 2;
  if (tones.size() <= cycle) return -1;
  const std::optional sync = FindSync(tones);
  if (!sync) return -1;

  // What comes after the last symbol heard was also sent one cycle earlier.
  const auto nibble = [&](size_t index) {
    const size_t slot = *sync + 2 + index;
    return tones[slot < tones.size() ? slot : slot - cycle];
  };
  for (size_t i = 0; i < length; ++i) message[i] = static_cast<char>(nibble(2 * i) << 4 | nibble(2 * i + 1));
  return static_cast<int>(length);
}

void uss_receiver_delete(uss_receiver* receiver) { delete receiver; }
