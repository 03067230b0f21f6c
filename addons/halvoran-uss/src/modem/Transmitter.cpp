#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

#include "addons/halvoran-uss/src/modem/Modem.h"

struct uss_xmitter {
  using Burst = std::array<float, uss_profile::kSymbolLength>;

  uss_profile profile;
  /// The cycle: the message's nibbles, then the sync pair.
  std::vector<int> symbols;
  /// One windowed sine per tone, each starting at phase zero.
  std::array<Burst, uss_profile::kToneCount> toneTables{};
  size_t currentSymbol = 0;
  int position = 0;
};

uss_xmitter* uss_xmitter_new(const uss_profile* profile) {
  auto* xmitter =
      new uss_xmitter{.profile = *profile, .symbols = std::vector<int>(2 * profile->messageLength + 2)};

  uss_xmitter::Burst window;
  tukeywin(window.data(), uss_profile::kSymbolLength, profile->windowRatio);
  for (int tone = 0; tone < uss_profile::kToneCount; ++tone) {
    const double radiansPerSample =
        2 * std::numbers::pi / profile->sampleRate * profile->toneFrequencies[tone];
    for (int k = 0; k < uss_profile::kSymbolLength; ++k) {
      xmitter->toneTables[tone][k] = static_cast<float>(std::sin(radiansPerSample * k)) * window[k];
    }
  }
  return xmitter;
}

int uss_xmitter_set_msg(uss_xmitter* xmitter, const char* message) {
  const size_t length = xmitter->profile.messageLength;
  if (!message || std::strlen(message) != length) return 1;

  for (size_t i = 0; i < length; ++i) {
    const auto byte = static_cast<unsigned char>(message[i]);
    xmitter->symbols[2 * i] = byte >> 4;
    xmitter->symbols[2 * i + 1] = byte & 0xF;
  }
  return 0;
}

void uss_xmitter_process(uss_xmitter* xmitter, float* output, int count) {
  for (int i = 0; i < count; ++i) {
    if (xmitter->position == uss_profile::kSymbolLength) {
      xmitter->position = 0;
      xmitter->currentSymbol = (xmitter->currentSymbol + 1) % xmitter->symbols.size();
    }
    const int tone = xmitter->symbols[xmitter->currentSymbol];
    output[i] = xmitter->toneTables[tone][xmitter->position++] * xmitter->profile.amplitude;
  }
}

void uss_xmitter_delete(uss_xmitter* xmitter) { delete xmitter; }
