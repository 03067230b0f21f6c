/*
 * Sends messages through the modem's transmitter and receiver in memory, without a sound device.
 * Transmit makes a signal long enough for listening to begin anywhere in its first cycle, and
 * Receive feeds one such stretch to a new receiver. The last two tests stand alone: one asks for a
 * profile at too low a rate, the other checks the window functions.
 */
#include <gtest/gtest.h>

#include <optional>
#include <span>
#include <vector>

#include "addons/halvoran-uss/src/modem/Modem.h"

namespace HALVORAN_USS {
namespace {

constexpr int kCycle = 40'960;
// More than one cycle, 40,960 + 4,097, so a whole cycle is heard wherever listening begins.
constexpr int kSamplesNeeded = 45'057;

class ModemTest : public testing::Test {
 protected:
  std::vector<float> Transmit(const char* message) {
    const Transmitter transmitter(uss_xmitter_new(m_profile.get()));
    EXPECT_EQ(uss_xmitter_set_msg(transmitter.get(), message), 0);
    // Both refused messages, one too short and one null, must leave the first in force, since the
    // tests expect to receive it.
    EXPECT_EQ(uss_xmitter_set_msg(transmitter.get(), "abc"), 1);
    EXPECT_EQ(uss_xmitter_set_msg(transmitter.get(), nullptr), 1);
    std::vector<float> signal(kCycle + kSamplesNeeded);
    uss_xmitter_process(transmitter.get(), signal.data(), static_cast<int>(signal.size()));
    return signal;
  }

  std::optional<std::string> Receive(const float* signal) {
    const Receiver receiver(uss_receiver_new(m_profile.get()));
    EXPECT_EQ(uss_receiver_process(receiver.get(), signal, kSamplesNeeded - 1), 0);
    EXPECT_EQ(uss_receiver_process(receiver.get(), signal + kSamplesNeeded - 1, 1), 1);
    // Full, it answers 1 for any sample it is given, and 0 when it is given none.
    EXPECT_EQ(uss_receiver_process(receiver.get(), signal, 1), 1);
    EXPECT_EQ(uss_receiver_process(receiver.get(), signal, 0), 0);
    std::string message(4, '?');
    if (uss_receiver_get_msg(receiver.get(), message.data()) != 4) return std::nullopt;
    return message;
  }

  const Profile m_profile{uss_profile_load_preset(0, 4, 48000)};
};

TEST_F(ModemTest, RecoversAMessageFromAnyPlaceInTheCycle) {
  // The second and third end in a zero nibble, which makes three zeros with the sync pair.
  for (const char* message : {"\x10\x54\xAB\x8F", "\x10\x10\x10\x10", "\xFE\x32\x76\xD0"}) {
    const std::vector signal = Transmit(message);
    // The last start is 40,720, and 40,720 + 45,057 stays below the signal's 86,017 samples.
    for (int start = 0; start < kCycle; start += 509) ASSERT_EQ(Receive(&signal[start]), message) << start;
  }
}

TEST_F(ModemTest, NeedsTheSyncPair) {
  std::vector signal = Transmit("\x77\x77\x77\x77");
  // Going upward, each copy reads a sample that was already replaced, so the first symbol spreads
  // over the whole signal and the sync pair is gone.
  for (size_t i = uss_profile::kSymbolLength; i < signal.size(); ++i) {
    signal[i] = signal[i - uss_profile::kSymbolLength];
  }
  EXPECT_EQ(Receive(signal.data()), std::nullopt);

  const std::vector<float> silence(kSamplesNeeded);
  // Silence is not refused here: it gives four zero bytes, which the caller must tell from a real
  // message.
  EXPECT_EQ(Receive(silence.data()), std::string(4, '\0'));
}

// A rate of 16,000 Hz carries nothing above 8,000 Hz, far below the tones.
TEST(Modem, RefusesARateThatCannotCarryTheTones) { EXPECT_EQ(uss_profile_load_preset(0, 4, 16000), nullptr); }

TEST(Modem, CosineWindows) {
  std::array<float, 5> window{};
  const auto expect = [&](float edge, float slope) {
    // With weight a, point i of the five is a - (1 - a) * cos(2 * pi * i / 4), so 0.75 gives 0.5
    // at the edge and 0.75 beside it.
    const std::array<float, 5> expected{edge, slope, 1, slope, edge};
    for (size_t i = 0; i < window.size(); ++i) EXPECT_NEAR(window[i], expected[i], 1e-6) << i;
  };
  hann(window.data(), 5);
  expect(0, 0.5);
  hamming(window.data(), 5);
  expect(0.08, 0.54);
  gencoswin(window.data(), 5, 0.75);
  expect(0.5, 0.75);
}

}  // namespace
}  // namespace HALVORAN_USS
