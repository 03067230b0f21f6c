/*
 * Feeds an AudioMixer whole blocks under source names and pulls mixed blocks back, checking
 * silence, summing and skipping without sound hardware.
 */
#include <gmock/gmock.h>

#include "platform/engine-kit/linux/Sound.h"

namespace platform::engine_kit {
namespace {

using testing::Each;

std::vector<int16_t> Blocks(size_t count, int16_t value) { return std::vector(count * kBlockSamples, value); }

std::vector<int16_t> Pull(AudioMixer& mixer, size_t count) {
  // A value no test expects fills the buffer first, so samples left unwritten by Mix cannot pass
  // for silence.
  std::vector<int16_t> out = Blocks(count, 1234);
  mixer.Mix(out);
  return out;
}

TEST(AudioMixerTest, WaitsForItsCushionAtFirstAndAfterRunningDry) {
  AudioMixer mixer;
  for (int round = 0; round < 2; ++round) {
    mixer.Add("a", Blocks(3, 5));
    EXPECT_THAT(Pull(mixer, 1), Each(0));
    mixer.Add("a", Blocks(1, 5));
    EXPECT_THAT(Pull(mixer, 4), Each(5));
    EXPECT_THAT(Pull(mixer, 1), Each(0));
  }
}

TEST(AudioMixerTest, ClipsOnlyTheFinalSum) {
  AudioMixer mixer;
  mixer.Add("a", Blocks(4, 30'000));
  mixer.Add("b", Blocks(4, 30'000));
  // 30000 + 30000 - 29000 is 31000. Clipping the first two before adding the third would give
  // 32767 - 29000 = 3767.
  mixer.Add("c", Blocks(4, -29'000));
  EXPECT_THAT(Pull(mixer, 1), Each(31'000));
  mixer.Remove("c");
  EXPECT_THAT(Pull(mixer, 1), Each(INT16_MAX));
}

TEST(AudioMixerTest, SkipsToTheNewestSoundRatherThanFallBehind) {
  AudioMixer mixer;
  mixer.Add("a", Blocks(30, 1));
  mixer.Add("a", Blocks(4, 2));
  EXPECT_THAT(Pull(mixer, 4), Each(2));
}

}  // namespace
}  // namespace platform::engine_kit
