/*
 * Records and plays through the device manager against a private sound server and judges the
 * streams mostly by the tones that arrive. A consumer can stand at both ends: recorded blocks go
 * into its sound, and played blocks come from its fill, which a test may replace. The streams run
 * beside the test body, so tests wait for sound before they judge. A stream is started under an
 * owner pointer, which also stops it, and its consumer has to outlive it.
 */
#include <algorithm>
#include <atomic>
#include <functional>

#include "platform/audio/include/AudioObserverBinding.h"
#include "platform/audio/tests/AudioTest.h"
#include "tests/support/sound/RecordedSound.h"

namespace HALVORAN_AUDIO {
namespace {

using support::WaitFor;
using Lines = std::vector<std::string>;

struct Consumer : IAudioStreamObserver, IAudioDataObserver {
  explicit Consumer(size_t channels = 2, int sampleRate = 48000) : sound(channels, sampleRate) {}

  void OnInitAudioData(int sampleRate, unsigned channels, unsigned bits) override {
    // The block count in the text shows whether the format was announced before the first block.
    formats.Add(fmt::format("{} {} {} after {} blocks", sampleRate, channels, bits, sound.Blocks()));
  }
  int OnRecordingData(void* data, size_t frames) override {
    // Stored before the block is added, so a test that has seen sound reads a size that is already
    // set.
    blockFrames = frames;
    sound.Add(data, frames);
    return 0;
  }
  int GetPlayoutData(void* buffer, size_t frames) override {
    return fill({static_cast<int16_t*>(buffer), frames});
  }

  support::Inbox<std::string> formats;
  support::RecordedSound sound;
  std::atomic<size_t> blockFrames = 0;
  /// Plays mono.
  std::function<int(std::span<int16_t>)> fill =
      [tone = support::Tone(440, 0.25, 16000)](std::span<int16_t> block) mutable {
        tone.Fill(block);
        return static_cast<int>(block.size());
      };
};

constexpr AudioStreamFormat kPlayed{.sampleRate = 16000, .channels = 1};

class AudioStreams : public AudioTest {
 protected:
  // m_consumer is destroyed before the base's m_manager, so the manager has to go here, while its
  // streams can still call the consumer.
  ~AudioStreams() override { m_manager.reset(); }

  Consumer m_consumer;
};

TEST_F(AudioStreams, RecordsBlocksOfTenMillisecondsInTheDevicesFormatOrTheOneAskedFor) {
  m_server.PlayTone("room", 440);
  const struct {
    const char* device;
    AudioStreamFormat asked;
    int sampleRate;
    unsigned channels;
  } cases[] = {{nullptr, {}, 48000, 2},
               {"microphone", {0, 16000, 1}, 16000, 1},
               {"microphone", {0, 22050, 0}, 22050, 2}};

  for (const auto& [device, asked, sampleRate, channels] : cases) {
    Consumer consumer(channels, sampleRate);
    const AudioStreamObserverBinding binding(*m_manager, consumer);
    ASSERT_EQ(m_manager->StartRecording(device, &consumer, asked, this), kAudioSuccess);
    EXPECT_TRUE(consumer.sound.WaitForTone(440));
    m_manager->StopRecording(this);
    // The division drops a half frame: 22050 / 100 gives 220, while 48000 / 100 gives 480.
    EXPECT_EQ(consumer.blockFrames, sampleRate / 100);
    EXPECT_EQ(consumer.formats.Take(), Lines{fmt::format("{} {} 16 after 0 blocks", sampleRate, channels)});
  }
}

TEST_F(AudioStreams, AStreamThatCannotRunIsRefused) {
  for (const char* device : {"", "nothing", "speaker.monitor"}) {
    EXPECT_EQ(m_manager->StartRecording(device, &m_consumer, {}, this), kAudioDeviceNotExist) << device;
  }
  // At 99 Hz ten milliseconds hold no whole frame, and 258 channels would pass as 2 if cut to
  // eight bits.
  for (const AudioStreamFormat format :
       {AudioStreamFormat{0, -1, 2}, {0, 99, 1}, {0, INT32_MAX, 2}, {0, 48000, -1}, {0, 48000, 258}}) {
    EXPECT_EQ(m_manager->StartPlayout(&m_consumer, format, this), kAudioFailed)
        << format.sampleRate << ' ' << format.channels;
  }
  m_server.Remove("microphone");
  EXPECT_EQ(m_manager->StartRecording(nullptr, &m_consumer, {}, this), kAudioDeviceNotExist);
}

TEST_F(AudioStreams, ARecordingFollowsTheCurrentSourceButOneOnADeviceOfItsOwnStays) {
  m_server.AddMicrophone("other", "speaker");
  m_server.PlayTone("room", 440);
  m_server.PlayTone("speaker", 1000);
  Consumer witness;
  ASSERT_EQ(m_manager->StartRecording("microphone", &witness, {}, &witness), kAudioSuccess);
  ASSERT_EQ(m_manager->StartRecording(nullptr, &m_consumer, {}, this), kAudioSuccess);
  const auto current = [&] {
    AudioDevice device;
    m_manager->GetCurrentRecordingDevice(&device);
    return std::string(device.id);
  };
  // The witness serves as the clock, as it records whatever the consumer's stream does. One tone
  // must be loud and the other absent, so neither silence nor a mix passes.
  const auto hearsOnly = [&](double hertz, double other) {
    witness.sound.Take();
    witness.sound.Take(70);  // Longer than it takes to look for a missing device again.
    const std::vector<int16_t> heard = m_consumer.sound.Take();
    return support::ToneLevel(heard, hertz, 2) > support::kAudible &&
           support::ToneLevel(heard, other, 2) < support::kInaudible;
  };
  ASSERT_TRUE(m_consumer.sound.WaitForTone(440));

  // What is recorded is always what is reported as current: the system's default, while nothing is selected.
  m_server.Send("pactl set-default-source other");
  EXPECT_TRUE(m_consumer.sound.WaitForTone(1000));
  EXPECT_EQ(current(), "other");
  EXPECT_TRUE(hearsOnly(1000, 440));

  // A selected source is kept while the default changes, and the default stands in while it is away.
  ASSERT_EQ(m_manager->SetRecordingDevice("microphone", false), kAudioSuccess);
  EXPECT_TRUE(m_consumer.sound.WaitForTone(440));
  m_server.Send("pactl set-default-source other");
  EXPECT_TRUE(hearsOnly(440, 1000));
  EXPECT_EQ(current(), "microphone");
  m_server.Remove("microphone");
  EXPECT_TRUE(m_consumer.sound.WaitForTone(1000));
  EXPECT_EQ(current(), "other");
  m_server.AddMicrophone("microphone");
  EXPECT_TRUE(m_consumer.sound.WaitForTone(440));
  EXPECT_EQ(current(), "microphone");

  // The witness's microphone was removed and added again above, so hearing 440 Hz afresh shows
  // that its recording came back to the same device.
  witness.sound.Take();
  EXPECT_TRUE(witness.sound.WaitForTone(440)) << "a recording on a device of its own stays there";
  // witness is a local and would be gone before the fixture's destructor resets the manager.
  m_manager.reset();
}

TEST_F(AudioStreams, PlayoutFollowsTheCurrentDeviceButNeverIntoTheVirtualOutput) {
  ASSERT_EQ(m_manager->StartPlayout(&m_consumer, kPlayed, this), kAudioSuccess);
  EXPECT_TRUE(m_server.WaitForTone("speaker", 440));
  m_server.SetDefaultSpeaker("room");
  EXPECT_TRUE(m_server.WaitForTone("room", 440));
  EXPECT_TRUE(m_server.WaitForNoTone("speaker", 440));

  LoadVirtualOutput();
  m_server.AddSpeaker("headphones");
  // With the virtual output as the default, losing the headphones leaves a default that playout
  // must not use, so the sound has to return to room.
  m_server.SetDefaultSpeaker(kVirtualOutputDeviceId);
  ASSERT_EQ(m_manager->SetPlayoutDevice("headphones", false), kAudioSuccess);
  EXPECT_TRUE(m_server.WaitForTone("headphones", 440));
  EXPECT_TRUE(m_server.WaitForNoTone("room", 440));
  m_server.Remove("headphones");
  EXPECT_TRUE(m_server.WaitForTone("room", 440));
  EXPECT_LT(m_server.Level(kVirtualOutputDeviceId, 440), support::kInaudible);

  m_manager->StopPlayout(this);
  EXPECT_TRUE(m_server.WaitForNoTone("room", 440));
}

TEST_F(AudioStreams, WhatIsLeftUnfilledIsSilenceAndTheEndOfASoundIsHeard) {
  static constexpr int16_t kFilled = 1000;
  static constexpr int16_t kScribbled = -1000;
  // At 48000 Hz a block is 480 frames, so these 1540 make three full blocks and a fourth with 100
  // filled and 380 left over.
  constexpr int kFrames = 480 * 3 + 100;
  Consumer listener(1);
  m_server.AddMicrophone("echo", "speaker");
  ASSERT_EQ(m_manager->StartRecording("echo", &listener, {0, 48000, 1}, &listener), kAudioSuccess);
  // Recording is under way before playout begins, so the first filled frames are not missed.
  listener.sound.Take(1);

  std::atomic<bool> ended = false;
  m_consumer.fill = [&ended, left = kFrames](std::span<int16_t> block) mutable {
    const int frames = std::min<int>(left, block.size());
    // Scribbling over the whole block first makes a frame past the returned count show up as -1000
    // if it is played as it stands.
    std::ranges::fill(block, kScribbled);
    std::ranges::fill(block.first(frames), kFilled);
    left -= frames;
    // Set once nothing is left: all frames are handed over but perhaps not yet heard, and the stop
    // that follows must not cut them off.
    ended = frames == 0;
    return frames;
  };
  ASSERT_EQ(m_manager->StartPlayout(&m_consumer, {0, 48000, 1}, this), kAudioSuccess);
  ASSERT_TRUE(WaitFor([&] { return ended.load(); }));
  m_manager->StopPlayout(this);

  long filled = 0;
  EXPECT_TRUE(WaitFor([&] {
    const std::vector<int16_t> heard = listener.sound.Take(5);
    EXPECT_EQ(std::ranges::count(heard, kScribbled), 0);
    filled += std::ranges::count(heard, kFilled);
    // A lost frame keeps the count below 1540 and a repeated one carries it past, so either fails.
    return filled == kFrames;
  })) << filled;
  m_manager.reset();
}

TEST_F(AudioStreams, BothKindsResumeWhenTheServerReturns) {
  m_server.AddMicrophone("echo", "speaker");
  ASSERT_EQ(m_manager->StartRecording("echo", &m_consumer, {}, this), kAudioSuccess);
  ASSERT_EQ(m_manager->StartPlayout(&m_consumer, kPlayed, this), kAudioSuccess);
  ASSERT_TRUE(m_consumer.sound.WaitForTone(440));

  m_server.Send("restart");
  EXPECT_TRUE(m_server.WaitForTone("speaker", 440));
  // No 1000 Hz tone was played before the restart, so hearing it cannot be due to sound recorded
  // earlier.
  m_server.PlayTone("speaker", 1000);
  EXPECT_TRUE(m_consumer.sound.WaitForTone(1000));
  m_server.Send("freeze");  // Stopping needs no answer.
}

TEST_F(AudioStreams, ARecordingMayStartPlayoutWhileItIsBeingStopped) {
  struct Relay : Consumer {
    int OnRecordingData(void* data, size_t frames) override {
      Consumer::OnRecordingData(data, frames);
      // The block is already added, so the test may go on to stop the recording while this call is
      // under way. Later blocks start playout again for the same owner and must succeed too.
      EXPECT_EQ(manager->StartPlayout(this, kPlayed, this), kAudioSuccess);
      return 0;
    }
    IAudioDeviceManager* manager = nullptr;
  };
  for (int round = 0; round < 10; ++round) {
    Relay relay;
    const AudioDeviceManagerPtr manager(CreateAudioDeviceManager(nullptr, 0));
    relay.manager = manager.get();
    ASSERT_EQ(manager->StartRecording(nullptr, &relay, {}, &relay), kAudioSuccess);
    EXPECT_FALSE(relay.sound.Take(1).empty());
    // Even rounds stop by call; odd ones leave it to the manager's destruction, which precedes
    // relay's because manager is declared later.
    if (round % 2 == 0) manager->StopRecording(&relay);
  }
}

}  // namespace
}  // namespace HALVORAN_AUDIO
