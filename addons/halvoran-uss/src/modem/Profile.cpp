#include <cmath>

#include "addons/halvoran-uss/src/modem/Modem.h"

uss_profile* uss_profile_load_preset(int /*preset*/, int messageLength, float sampleRate) {
  uss_profile profile{.messageLength = messageLength, .sampleRate = sampleRate};
  if (messageLength < 0 || !(sampleRate > 2 * profile.endFrequency)) return nullptr;
  profile.duration = static_cast<float>((2LL * messageLength + 3) * uss_profile::kSymbolLength) / sampleRate;

  const double binWidth = double{sampleRate} / uss_profile::kFrameLength;
  const float toneDistance = (profile.endFrequency - profile.startFrequency) / (uss_profile::kToneCount - 1);
  const auto firstBin = static_cast<int>(std::ceil(static_cast<float>(profile.startFrequency / binWidth)));
  const auto binSpacing = static_cast<int>(std::floor(static_cast<float>(toneDistance / binWidth)));
  for (int tone = 0; tone < uss_profile::kToneCount; ++tone) {
    profile.toneBins[tone] = firstBin + tone * binSpacing;
    profile.toneFrequencies[tone] = profile.toneBins[tone] * binWidth;
  }
  return new uss_profile(profile);
}

void uss_profile_free(uss_profile* profile) { delete profile; }
