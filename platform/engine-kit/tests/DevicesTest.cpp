// The engine with cameras and a sound server. Ann uses the devices; Bob pushes and pulls.
#include <gmock/gmock.h>

#include "platform/engine-kit/tests/Participant.h"
#include "tests/support/WaitFor.h"
#include "tests/support/cameras/Quadrants.h"
#include "tests/support/cameras/TestCameras.h"
#include "tests/support/sound/PrivateSoundServer.h"

namespace platform::engine_kit {
namespace {

using support::WaitFor;
using testing::ElementsAre;

// Judges ann's devices by what reaches bob, or by what the private sound server plays.
class DevicesTest : public testing::Test {
 protected:
  // Turns ann's external sources off and sets the small profile whose size BobSees expects. A
  // failed assertion here ends Meet but not the test that called it.
  void Meet() {
    ann->setExternalVideoSource(false);
    ann->setExternalAudioSource(false, 0, 0, 0);
    ann->forceSetVideoProfiles({{.width = 160, .height = 120, .frameRate = 10}});
    ASSERT_EQ(bob.Join(), kVireoOk);
    ASSERT_EQ(ann.Join(), kVireoOk);
  }

  // Looks at the newest frame alone. The cameras of a test differ in grey, so a frame left from
  // the one used before does not pass.
  bool BobSees(int grey) {
    return WaitFor([&] {
      const auto frames = bob.Seen().frames;
      return !frames.empty() && frames.back().data.width == 160 &&
             support::I420ShowsQuadrants(frames.back().samples.data(), 160, 120, grey);
    });
  }

  bool BobHears(double hertz) {
    constexpr size_t kWindow = 10 * kBlockSamples;
    // The window of 9600 samples, 100 ms in stereo, must lie wholly after this point, so a tone
    // heard before the call cannot satisfy it.
    const size_t before = bob.Seen().sound.size();
    return WaitFor([&] {
      const auto sound = bob.Seen().sound;
      return sound.size() >= before + kWindow &&
             support::ToneLevel(std::span(sound).last(kWindow), hertz, kChannels) > support::kAudible;
    });
  }

  // The order matters: the sound server and the cameras are there before the participants are
  // constructed, and outlive them.
  support::PrivateSoundServer sound;
  support::TestCameras cameras;
  support::TempDir folder;
  Participant ann{folder.Path(), "ann"};
  Participant bob{folder.Path(), "bob"};
};

TEST_F(DevicesTest, TheCameraAndTheMicrophoneAreAnnouncedTogetherAndTheChosenCameraIsSent) {
  cameras.Plug({.id = "front", .sizes = "320x240", .grey = 200});
  cameras.Plug({.id = "rear", .sizes = "160x120", .grey = 60});
  Meet();
  EXPECT_TRUE(BobSees(200));

  VireoVideoDeviceManager& manager = ann->getVideoDeviceManager();
  EXPECT_EQ(manager.enumerateVideoDevices().size(), 2u);
  EXPECT_EQ(manager.setDevice("nothing"), kVireoNoSuchDevice);
  EXPECT_EQ(manager.setDevice("rear"), kVireoOk);
  EXPECT_TRUE(BobSees(60));
  // Exactly one announcement, although the camera has changed since: a switch keeps the stream and
  // does not remove and add it.
  EXPECT_THAT(bob.Events("added ann"), ElementsAre("added ann camera"));
  EXPECT_TRUE(bob.StreamOf("ann").hasAudio);

  // An empty id, which is what names no camera, takes the choice back: the first camera is used again.
  EXPECT_EQ(manager.setDevice(""), kVireoOk);
  std::string current;
  EXPECT_EQ(manager.getDevice(current), kVireoOk);
  EXPECT_EQ(current, "front");
  EXPECT_TRUE(BobSees(200));
}

TEST_F(DevicesTest, NoCameraStandsInForTheChosenOneWhichIsUsedAgainWhenItReturns) {
  sound.Remove("microphone");
  cameras.Plug({.id = "other", .grey = 60});
  cameras.Plug({.id = "chosen", .grey = 200});
  // Chosen before the meeting, and plugged in second, so that seeing 200 shows the choice at work
  // and not the use of the first camera.
  ann->getVideoDeviceManager().setDevice("chosen");
  Meet();
  ASSERT_TRUE(BobSees(200));
  EXPECT_FALSE(bob.StreamOf("ann").hasAudio);

  cameras.Unplug("chosen");
  ASSERT_TRUE(bob.Hears("removed ann camera"));
  // The new grey tells the returned camera from an old frame at 200 and from the other camera at
  // 60.
  cameras.Plug({.id = "chosen", .grey = 120});
  EXPECT_TRUE(BobSees(120));
}

TEST_F(DevicesTest, ACameraThatDoesNotStartIsWarnedOfAndNotPublished) {
  cameras.Plug({.id = "dud", .kind = "broken"});
  Meet();
  EXPECT_TRUE(ann.Hears("warning 1"));
  EXPECT_FALSE(bob.StreamOf("ann").hasVideo);
}

TEST_F(DevicesTest, ALongListOfSpeakersIsCutToTheFirstThatFit) {
  // The server already has two, speaker and room, so the names start at s3. The loop ends two
  // beyond the limit, and with a limit of 16 the last that fits is s16.
  for (int i = 3; i <= HALVORAN_AUDIO::kMaxDeviceNumber + 2; ++i) sound.AddSpeaker(fmt::format("s{}", i));
  const VireoDeviceCollection speakers = ann->getAudioDeviceManager().enumeratePlaybackDevices();
  ASSERT_EQ(speakers.size(), HALVORAN_AUDIO::kMaxDeviceNumber);
  EXPECT_EQ(speakers.back().id, "s16");
}

TEST_F(DevicesTest, TheChosenMicrophoneIsSentAndAnotherStandsInWhenItGoes) {
  sound.AddSpeaker("booth");
  sound.AddMicrophone("headset", "booth");
  // Fixes which microphone is used without a choice, and so which one stands in once the headset
  // is gone.
  sound.Send("pactl set-default-source microphone");
  // Each microphone picks up a tone of its own, so the pitch that bob hears tells which one is in
  // use.
  sound.PlayTone("room", 400);
  sound.PlayTone("booth", 1000);
  Meet();
  EXPECT_TRUE(BobHears(400));

  VireoAudioDeviceManager& manager = ann->getAudioDeviceManager();
  EXPECT_EQ(manager.setRecordingDevice("nothing"), kVireoNoSuchDevice);
  EXPECT_EQ(manager.setRecordingDevice("headset"), kVireoOk);
  EXPECT_TRUE(BobHears(1000));
  sound.Remove("headset");
  EXPECT_TRUE(BobHears(400));

  ann->leaveChannel({});
  EXPECT_TRUE(ann.Hears("recording stopped"));
  // These are the server's recording streams, so the entry's absence shows that the microphone was
  // let go and not merely silenced.
  EXPECT_TRUE(WaitFor([&] {
    return sound.Send("pactl list short source-outputs").find("protocol-native") == std::string::npos;
  }));
}

TEST_F(DevicesTest, TheOthersAreHeardOnTheChosenSpeakerAtItsVolume) {
  Meet();
  // Declared in the test body, so the thread is stopped and joined before the fixture's bob goes
  // away.
  const std::jthread voice([&](const std::stop_token& stop) {
    support::Tone tone(600);
    std::vector<int16_t> block(kSampleRate / 100);
    for (auto due = std::chrono::steady_clock::now(); !stop.stop_requested();) {
      tone.Fill(block);
      bob->pushExternalAudioFrame(reinterpret_cast<const int8_t*>(block.data()),
                                  static_cast<int>(block.size()));
      // Sleeping until a due time, not for a duration, keeps the time spent on pushing from adding
      // up to a drift.
      std::this_thread::sleep_until(due += std::chrono::milliseconds(10));
    }
  });
  EXPECT_TRUE(sound.WaitForTone("speaker", 600));

  VireoAudioDeviceManager& manager = ann->getAudioDeviceManager();
  ASSERT_EQ(manager.setPlaybackDevice("room"), kVireoOk);
  EXPECT_TRUE(sound.WaitForTone("room", 600));
  // The sound must move to the chosen speaker, not play on both, and the server's own default must
  // stay as it was.
  EXPECT_TRUE(sound.WaitForNoTone("speaker", 600));
  EXPECT_EQ(sound.DefaultSpeaker(), "speaker");

  uint32_t volume = 0;
  EXPECT_EQ(manager.setPlaybackDeviceVolume(10), kVireoOk);
  EXPECT_EQ(manager.getPlaybackDeviceVolume(&volume), kVireoOk);
  EXPECT_EQ(volume, 10u);
  // The tone has to fade at the speaker itself; the getter alone could be answered from a
  // remembered number.
  EXPECT_TRUE(sound.WaitForNoTone("room", 600));
}

}  // namespace
}  // namespace platform::engine_kit
