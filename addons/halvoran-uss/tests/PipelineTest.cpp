/*
 * Checks the path from a message to 16-bit samples and back, without a sound device. SoundOf plays
 * a UssSource into memory, and Listen feeds such samples to a UssSinkConcurrent. The source tests
 * compare samples with a hash, with the bare transmitter or with a computed fade, while the sink
 * tests vary what is heard and for how long. The last test covers the WAV writer alone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "addons/halvoran-uss/src/FileWavSink.h"
#include "addons/halvoran-uss/src/UssSinkConcurrent.h"
#include "addons/halvoran-uss/src/UssSource.h"
#include "tests/support/Files.h"

namespace HALVORAN_USS {
namespace {

using Samples = std::vector<int16_t>;

constexpr char kFirst[] = "\x10\x54\xAB\x8F";
constexpr char kSecond[] = "\xC2\xC8\xF8\x8F";
// Differs from kFirst in its last four bits alone.
constexpr char kFailsItsCheck[] = "\x10\x54\xAB\x8E";
constexpr size_t kOneAttempt = 45'057;
// Nine steps of 9,600 samples, the distance at which the second attempt follows the first.
constexpr size_t kLastAttemptBegins = 86'400;

Samples Read(UssSource& source, size_t count) {
  Samples samples(count);
  source.ReadSample(samples);
  return samples;
}

Samples SoundOf(const char* message, size_t count) {
  UssSource source(message);
  return Read(source, count);
}

/// Feeds the sound in the input's buffers, and answers the message that was accepted.
std::optional<std::string> Listen(const Samples& sound) {
  UssSinkConcurrent sink(4);
  sink.Open(1, 48000, 16);
  for (size_t at = 0; at < sound.size(); at += 2048) {
    // The last block may be short and must still be fed: 54,657 samples make 26 full blocks and
    // one of 1,409.
    sink.WriteSample({&sound[at], std::min<size_t>(2048, sound.size() - at)});
  }
  if (!sink.IsComplete()) return std::nullopt;
  return sink.GetMessage();
}

TEST(UssSource, PlaysExactlyTheSignalThatOtherClientsExpect) {
  // The tones 1 0 5 4 10 11 8 15 0 0 above 19125 Hz, each sample converted as in the test below.
  UssSource source(kFirst);
  for (int cycle = 0; cycle < 2; ++cycle) {
    uint32_t hash = 0;
    // The unsigned sum wraps at 32 bits, negative samples included. It starts at 0 for each cycle,
    // so equal hashes also show that the sound repeats after 40,960 samples.
    for (const int16_t sample : Read(source, 40'960)) hash = hash * 31 + sample;
    EXPECT_EQ(hash, 4'026'703'413u);
  }
}

TEST(UssSource, ConvertsEachSampleAsTheTransmitterGivesItTimes32767TruncatedTowardZero) {
  const Profile profile(uss_profile_load_preset(0, 4, 48000));
  profile->amplitude = 1;
  const platform::Owned<uss_xmitter, &uss_xmitter_delete> transmitter(uss_xmitter_new(profile.get()));
  uss_xmitter_set_msg(transmitter.get(), kFirst);
  std::vector<float> floats(40'960);
  uss_xmitter_process(transmitter.get(), floats.data(), static_cast<int>(floats.size()));

  Samples expected;
  // The product is taken in double, as a float product could round up to a whole number and
  // truncate differently. A sample of 0.5 gives 16,383.5 and so 16,383, and -0.5 gives -16,383.
  for (const float sample : floats)
    expected.push_back(static_cast<int16_t>(static_cast<double>(sample) * 32767.0));
  EXPECT_EQ(SoundOf(kFirst, floats.size()), expected);
}

TEST(UssSource, FadesOverToANewMessageAndKeepsItsPlaceInTheCycle) {
  const Samples before = SoundOf(kFirst, 31'000);
  const Samples after = SoundOf(kSecond, 31'000);

  UssSource source(kFirst);
  Read(source, 1000);
  source.Update(kSecond);
  // This read ends inside the silence between the two fades, so the change must carry on from one
  // read to the next.
  Samples played = Read(source, 14'000);
  std::ranges::copy(Read(source, 16'000), std::back_inserter(played));

  // The old message fades out over 6,000 samples, 12,000 samples of silence follow, and the new
  // one fades in over 6,000. At i = 3,000 half the old sound is left, and at i = 21,000 half the
  // new one is there.
  for (int i = 0; i < 24'000; ++i) {
    const double expected =
        before[1000 + i] * std::max(0.0, 1 - i / 6000.0) + after[1000 + i] * std::max(0.0, i / 6000.0 - 3);
    // The silence must be exact, while the fades may be off by rounding.
    ASSERT_NEAR(played[i], expected, i >= 6000 && i < 18'000 ? 0 : 1.01) << i;
  }
  EXPECT_TRUE(std::equal(played.begin() + 24'000, played.end(), after.begin() + 25'000));
}

TEST(UssSinkConcurrent, AcceptsAKeyWhenTheSecondAttemptAgrees) {
  // One sample before the second attempt is full, a single reading is not yet enough.
  EXPECT_EQ(Listen(SoundOf(kFirst, 9600 + kOneAttempt - 1)), std::nullopt);
  EXPECT_EQ(Listen(SoundOf(kFirst, 9600 + kOneAttempt)), kFirst);
}

TEST(UssSinkConcurrent, AKeyHeardOnceDoesNotCountForAnother) {
  Samples sound = SoundOf(kSecond, kLastAttemptBegins + kOneAttempt);
  // Only an attempt that begins at sample 0 hears kFirst whole, so no second one can confirm it.
  std::ranges::copy(SoundOf(kFirst, kOneAttempt), sound.begin());
  EXPECT_EQ(Listen(sound), kSecond);
}

TEST(UssSinkConcurrent, AcceptsNeitherSilenceNorABadMessage) {
  // The modem reads silence as four zero bytes each time, so agreement between attempts must not
  // be enough.
  EXPECT_EQ(Listen(Samples(kLastAttemptBegins + kOneAttempt)), std::nullopt);
  EXPECT_EQ(Listen(SoundOf(kFailsItsCheck, kLastAttemptBegins + kOneAttempt)), std::nullopt);
}

TEST(FileWavSink, WritesAFileOnlyWhenItHasSamples) {
  const support::TempDir folder;
  FileWavSink sink(folder / "heard.wav");
  sink.Open(1, 48000, 16);
  sink.Close();
  EXPECT_TRUE(support::ListFolder(folder.Path()).empty());

  // Written after Close without a second Open, and the sink must still make the file.
  sink.WriteSample(Samples{0x6261, 0x6463});
  sink.Close();
  // The data chunk starts at byte 36. Its size and the samples are little-endian, so 0x6261 is
  // stored as "ab". The length 12 is given because the text holds zero bytes.
  EXPECT_EQ(support::ReadFile(folder / "heard.wav").substr(36), std::string("data\4\0\0\0abcd", 12));
}

}  // namespace
}  // namespace HALVORAN_USS
