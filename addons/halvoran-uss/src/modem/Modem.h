#pragma once

#include <array>

#include "platform/base/include/Export.h"
#include "platform/base/include/Owned.h"

// A modem for short messages in near-ultrasonic sound.
//
// A symbol is one of sixteen tones and carries a nibble. A message goes out as the high and then the
// low nibble of each byte, followed by two symbols of tone 0, over and over. Other clients speak the
// same signal, so the precision and order of the arithmetic are part of the format.
//
// There is no global state. One transmitter or receiver is used by one thread at a time.

struct uss_profile {
  static constexpr int kToneCount = 16;
  /// In samples.
  static constexpr int kSymbolLength = 4096;
  /// The receiver does not know where symbols begin, so it tries this many phases.
  static constexpr int kFramesPerSymbol = 4;
  static constexpr int kFrameLength = kSymbolLength / kFramesPerSymbol;

  /// In bytes.
  int messageLength = 0;
  float sampleRate = 0;
  float startFrequency = 19100;
  float endFrequency = 19900;
  /// The seconds that a receiver listens: one cycle and one more symbol.
  float duration = 0;
  /// The share of a symbol that fades in or out.
  float windowRatio = 0.5F;
  float amplitude = 0.8F;
  /// The tones lie on the centres of the receiver's FFT bins.
  std::array<double, kToneCount> toneFrequencies{};
  std::array<int, kToneCount> toneBins{};
};

struct uss_xmitter;
struct uss_receiver;

extern "C" {

/// There is one preset, whatever the number. Null if the length is negative or the sample rate is
/// too low to carry the tones.
HALVORAN_EXPORT uss_profile* uss_profile_load_preset(int preset, int messageLength, float sampleRate);
HALVORAN_EXPORT void uss_profile_free(uss_profile* profile);

/// Sends tone 0 until a message is set.
HALVORAN_EXPORT uss_xmitter* uss_xmitter_new(const uss_profile* profile);
/// 0, or 1 for a message that is null or not of the profile's length. The place in the cycle is kept.
HALVORAN_EXPORT int uss_xmitter_set_msg(uss_xmitter* xmitter, const char* message);
HALVORAN_EXPORT void uss_xmitter_process(uss_xmitter* xmitter, float* output, int count);
HALVORAN_EXPORT void uss_xmitter_delete(uss_xmitter* xmitter);

/// A receiver listens once, for the profile's duration.
HALVORAN_EXPORT uss_receiver* uss_receiver_new(const uss_profile* profile);
/// 1 once the receiver has heard enough, 0 until then.
HALVORAN_EXPORT int uss_receiver_process(uss_receiver* receiver, const float* input, int count);
/// Writes the message, without a terminator, and returns its length; -1 if none can be found.
HALVORAN_EXPORT int uss_receiver_get_msg(const uss_receiver* receiver, char* message);
HALVORAN_EXPORT void uss_receiver_delete(uss_receiver* receiver);

/// Flat in the middle, with cosine slopes that together take `ratio` (above 0, up to 1) of the length.
HALVORAN_EXPORT void tukeywin(float* window, int length, float ratio);
/// a - (1 - a) cos(2 pi k / (length - 1))
HALVORAN_EXPORT void gencoswin(float* window, int length, float a);
HALVORAN_EXPORT void hann(float* window, int length);
HALVORAN_EXPORT void hamming(float* window, int length);

}  // extern "C"

namespace HALVORAN_USS {

using Profile = platform::Owned<uss_profile, &uss_profile_free>;
using Transmitter = platform::Owned<uss_xmitter, &uss_xmitter_delete>;
using Receiver = platform::Owned<uss_receiver, &uss_receiver_delete>;

}  // namespace HALVORAN_USS
