/*
 * Runs an input and an output queue against the fixture's sound server, sends numbered buffers out
 * and reads the numbers back in order, then checks that a start fails once its device or the
 * server is gone.
 */
#include <atomic>
#include <thread>

#include "platform/audio/include/AudioQueue.h"
#include "platform/audio/tests/AudioTest.h"
#include "tests/support/sound/RecordedSound.h"

namespace HALVORAN_AUDIO {
namespace {

using AudioQueues = AudioTest;

constexpr AudioQueueFormat kInput{
    .sampleRate = 48000, .channels = 1, .framesPerBuffer = 2048, .bufferCount = 3};
constexpr AudioQueueFormat kOutput{
    .sampleRate = 48000, .channels = 1, .framesPerBuffer = 24000, .bufferCount = 3};

TEST_F(AudioQueues, WhatTheOutputIsGivenReachesTheInputInOrder) {
  m_server.SetDefaultSpeaker("room");
  support::RecordedSound sound(1);
  const auto input = AudioQueue::StartInput(kInput, [&](std::span<const int16_t> samples) {
    EXPECT_EQ(samples.size(), kInput.framesPerBuffer);
    sound.Add(samples.data(), samples.size());
  });
  ASSERT_TRUE(input);

  // Each buffer holds its own number.
  std::atomic<int> filledAtStart = 0;
  auto output = AudioQueue::StartOutput(kOutput, [&, caller = std::this_thread::get_id(),
                                                  number = int16_t{0}](std::span<int16_t> samples) mutable {
    // The id was captured before the start, so this counts the buffers filled on the caller's own
    // thread.
    if (std::this_thread::get_id() == caller) ++filledAtStart;
    std::ranges::fill(samples, ++number);
  });
  ASSERT_TRUE(output);
  EXPECT_EQ(filledAtStart, 3);

  std::vector<int16_t> numbers{0};
  ASSERT_TRUE(support::WaitFor([&] {
    for (const int16_t sample : sound.Take(1)) {
      // A number fills 24000 samples and an input buffer holds 2048, so each number comes back
      // many times; only a change is kept.
      if (sample != 0 && sample != numbers.back()) numbers.push_back(sample);
    }
    // Four numbers after the seeded 0 go past the three buffers filled at the start, so one must
    // have been refilled.
    return numbers.size() > 4;
  }));
  numbers.resize(5);
  EXPECT_EQ(numbers, (std::vector<int16_t>{0, 1, 2, 3, 4}));

  output.reset();
  EXPECT_TRUE(support::WaitFor([&] { return m_server.Send("pactl list short sink-inputs").empty(); }));
}

TEST_F(AudioQueues, NeitherStartsWithoutItsDevice) {
  m_server.Remove("microphone");
  EXPECT_FALSE(AudioQueue::StartInput(kInput, [](auto) {}));
  m_server.Send("kill");
  EXPECT_FALSE(AudioQueue::StartOutput(kOutput, [](auto) {}));
}

}  // namespace
}  // namespace HALVORAN_AUDIO
