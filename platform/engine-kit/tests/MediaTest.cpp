// Pictures and sound between participants.
#include <gmock/gmock.h>

#include <atomic>
#include <future>
#include <latch>
#include <numeric>
#include <optional>
#include <thread>

#include "platform/engine-kit/include/VireoObserverBinding.h"
#include "platform/engine-kit/tests/Participant.h"
#include "platform/engine-kit/tests/TestFrame.h"
#include "tests/support/Files.h"
#include "tests/support/WaitFor.h"

namespace platform::engine_kit {
namespace {

using testing::ElementsAre;

// Fixture for two participants who share one folder and so can meet in one channel. Tests push
// media into Ann's engine and read what Bob's callbacks recorded.
class MediaTest : public testing::Test {
 protected:
  /// Ann publishes, and has heard what Bob wants.
  void Meet() {
    // Published before the join, so the screen belongs to what Bob finds when he meets Ann.
    ann->publishScreen(true);
    ASSERT_EQ(ann.Join(), kVireoOk);
    ASSERT_EQ(bob.Join(), kVireoOk);
    // The camera is announced ahead of the screen, so hearing of the screen means that both
    // streams are known to Bob.
    ASSERT_TRUE(bob.Hears("added ann screen"));
    // Ann sends a stream to Bob once his wish for it has come in. A picture pushed earlier could
    // go to nobody and make the test fail by chance.
    bob.Reach(ann);
  }

  // The engine takes the number of samples, not of bytes: {1, 2, 3} is passed as 3 although it
  // fills 6 bytes. One channel is right here because Participant sets up its microphone as mono.
  void Speak(const std::vector<int16_t>& mono) {
    const auto* bytes = reinterpret_cast<const int8_t*>(mono.data());
    ASSERT_EQ(ann->pushExternalAudioFrame(bytes, static_cast<int>(mono.size())), kVireoOk);
  }

  /// What reaches Bob of one camera picture, one screen picture and one block from the microphone.
  std::string WhatArrives() {
    // 240 pictures a second are about 4.2 ms apart, so after 5 ms the next camera picture is due
    // and is not dropped for coming too early.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));  // to stay below the profile's frame rate
    // Brings Bob's latest mutes and subscriptions to Ann before she pushes anything.
    bob.Reach(ann);
    const Participant::Record before = bob.Seen();
    ann->pushExternalVideoFrame(TestFrame(16, 16).data);
    ann->pushScreenFrame(TestFrame(16, 16).data);
    Speak({1, 2, 3});
    // Follows the pushes on the same way to Bob. Once it has arrived, whatever is absent from his
    // record was not sent, rather than being late.
    ann.Reach(bob);

    const Participant::Record after = bob.Seen();
    std::string arrived;
    for (size_t i = before.frames.size(); i < after.frames.size(); ++i) {
      // Cuts off "ann ", so "ann camera" becomes "camera ".
      arrived += after.frames[i].source.substr(4) + " ";
    }
    return arrived + (after.sound.size() > before.sound.size() ? "sound" : "silence");
  }

  // A high frame rate keeps the limit out of the way of tests that push pictures in quick
  // succession. Tests about profiles replace this one before they call Meet.
  void SetUp() override { ann->forceSetVideoProfiles({{.width = 640, .height = 360, .frameRate = 240}}); }

  // Declared before the participants, and therefore destroyed after them: their engines use the
  // folder until they are gone.
  support::TempDir folder;
  Participant ann{folder.Path(), "ann"};
  Participant bob{folder.Path(), "bob"};
};

// Holds a callback open on one thread while another unregisters the observer. Unregistering has to
// block until the callback is done, since the owner may destroy the observer right afterwards.
TEST_F(MediaTest, AnObserverIsUnregisteredAfterItsCallUnderWayOnTheSpeakersThread) {
  struct Mixes : VireoAudioFrameObserver {
    bool OnMixPlaybackAudioFrame(const VireoAudioFrameData& /*frame*/) override {
      ++calls;
      entered.count_down();
      EXPECT_TRUE(support::WaitFor([&] { return release.load(); }));
      finished = true;
      return true;
    }
    std::latch entered{1};
    std::atomic<bool> release = false;
    std::atomic<bool> finished = false;
    std::atomic<int> calls = 0;
  } mixes;
  // The optional lets the test choose when the binding is destroyed, which is what unregisters the
  // observer.
  std::optional<AudioFrameObserverBinding> binding(std::in_place, *ann.operator->(), mixes);
  ASSERT_EQ(binding->Result(), kVireoOk);
  // 480 samples for each of the two playback channels, interleaved.
  std::vector<int16_t> mix(2 * 480);
  const auto pull = [&] { return ann->pullExternalAudioFrame(reinterpret_cast<int8_t*>(mix.data()), 480); };
  auto pulled = std::async(std::launch::async, pull);
  // Without this wait the observer could be unregistered before its call has begun, and the test
  // would prove nothing.
  mixes.entered.wait();

  auto unregistered = std::async(std::launch::async, [&] {
    binding.reset();
    // Read directly after the reset: true means that the callback had ended before unregistering
    // returned.
    return mixes.finished.load();
  });
  // The callback is still held, so the reset must not be through after 50 ms. The release may come
  // only after this check.
  EXPECT_EQ(unregistered.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
  mixes.release = true;
  EXPECT_TRUE(unregistered.get()) << "returned while the call was under way";
  EXPECT_EQ(pulled.get(), kVireoOk);
  // A pull without an observer still succeeds, and the count of calls stays at 1.
  EXPECT_EQ(pull(), kVireoOk);
  EXPECT_EQ(mixes.calls, 1) << "called after it was unregistered";
}

// Sends pictures of changing shape one by one and compares samples, time and source. It then
// checks that a first picture is reported once and a new size or rotation each time it occurs.
TEST_F(MediaTest, PicturesArriveExactlyAndTheirChangesAreReported) {
  Meet();
  // The repeated 64x48 must cause no report. 33x17 and 1x1 have odd sides, for which the halved
  // colour planes must be rounded, and the last entry changes nothing but the rotation. That makes
  // three reports of a change for five pictures.
  const std::array<int32_t, 3> shapes[] = {{64, 48, 0}, {64, 48, 0}, {33, 17, 0}, {1, 1, 0}, {1, 1, 270}};
  int seed = 0;
  for (const auto& [width, height, rotation] : shapes) {
    // The seed gives each picture its own contents and also counts them: the picture with seed 3
    // is found at index 2 of Bob's record.
    TestFrame frame(width, height, ++seed);
    frame.data.rotation = rotation;
    ASSERT_EQ(ann->pushScreenFrame(frame.data), kVireoOk);
    ann.Reach(bob);

    const Participant::Frame received = bob.Seen().frames.at(seed - 1);
    EXPECT_EQ(received.source, "ann screen");
    EXPECT_EQ(received.data.timestampMs, frame.data.timestampMs);
    EXPECT_EQ(received.samples, SamplesOf(frame.data));
    // Lets what Bob sent back on this picture reach Ann before she pushes the next one.
    bob.Reach(ann);
  }
  EXPECT_THAT(ann.Events("first"), ElementsAre("first screen 64x48"));
  EXPECT_THAT(bob.Events("first"), ElementsAre("first screen of ann 64x48"));
  EXPECT_THAT(bob.Events("resized"), ElementsAre("resized ann 33x17 turned 0", "resized ann 1x1 turned 0",
                                                 "resized ann 1x1 turned 270"));
}

// A still screen is handed over again and again: the kit passes its last picture on without reading the
// planes.
TEST_F(MediaTest, AnUnchangedPictureArrivesAsTheOneBeforeItAtItsOwnTime) {
  Meet();
  const TestFrame first(64, 48, 1);
  ASSERT_EQ(ann->pushScreenFrame(first.data), kVireoOk);
  ann.Reach(bob);
  bob.Reach(ann);

  TestFrame other(64, 48, 2);
  // The planes hold other samples than the first picture on purpose. If Bob still receives those
  // of the first, the kit cannot have read these.
  other.data.isUnchanged = true;
  ASSERT_EQ(ann->pushScreenFrame(other.data), kVireoOk);
  ann.Reach(bob);
  bob.Reach(ann);
  // Of another size it cannot be the same, and is read.
  TestFrame resized(32, 24, 3);
  resized.data.isUnchanged = true;
  ASSERT_EQ(ann->pushScreenFrame(resized.data), kVireoOk);
  ann.Reach(bob);

  const auto frames = bob.Seen().frames;
  ASSERT_EQ(frames.size(), 3u);
  EXPECT_EQ(frames[1].data.timestampMs, other.data.timestampMs);
  EXPECT_EQ(frames[1].samples, SamplesOf(first.data));
  EXPECT_EQ(frames[2].samples, SamplesOf(resized.data));
}

// Checks first the state and then the arguments. No channel is joined, so the refusals come from
// the push itself.
TEST_F(MediaTest, RefusesPushesThatItCannotUse) {
  const TestFrame frame(16, 16);
  // The frame is valid, so the missing publication is the one reason for this refusal.
  EXPECT_EQ(ann->pushScreenFrame(frame.data), kVireoWrongState);
  ann->publishScreen(true);

  // Each entry spoils one field of a good 16x16 picture. A row of luma needs 16 bytes and a row of
  // colour 8, so strides of 15 and 7 are just too short.
  const std::function<void(VireoVideoFrameData&)> flaws[] = {
      [](auto& f) { f.width = 0; },     [](auto& f) { f.height = -16; }, [](auto& f) { f.height = 1 << 20; },
      [](auto& f) { f.yStride = 15; },  [](auto& f) { f.vStride = 7; },  [](auto& f) { f.uBuffer = nullptr; },
      [](auto& f) { f.rotation = 45; }, [](auto& f) { f.type = 1; },
  };
  for (const auto& spoil : flaws) {
    // A fresh copy for each flaw, or the flaws would add up and hide which one was refused.
    VireoVideoFrameData flawed = frame.data;
    spoil(flawed);
    EXPECT_EQ(ann->pushScreenFrame(flawed), kVireoInvalidArgument);
  }
  // Room for 2 samples in 3 channels, the larger of the two blocks below.
  const int16_t samples[6] = {};
  EXPECT_EQ(ann->pushScreenAudioFrame({0, 2, 3, 48000, samples}), kVireoInvalidArgument);
  EXPECT_EQ(ann->pushScreenAudioFrame({0, 2, 2, 44100, samples}), kVireoInvalidArgument);
  // The frame rate is left out, and a profile without one is refused.
  EXPECT_EQ(ann->forceSetVideoProfiles({{.width = 640, .height = 360}}), kVireoInvalidArgument);
}

TEST_F(MediaTest, MutesAndEnablesDecideWhatArrives) {
  Meet();
  // The steps build on each other, so their order matters. A later call for everybody overrides an
  // earlier one for a single participant, as in step 5, and the reverse holds in step 7. Muting
  // Ann's video stops her camera but not her screen, while Bob's disableVideo stops both.
  const std::pair<std::function<void()>, const char*> steps[] = {
      {[&] {}, "camera screen sound"},
      {[&] { ann->muteLocalVideoStream(true); }, "screen sound"},
      {[&] { ann->muteLocalAudioStream(true); }, "screen silence"},
      {[&] { ann->muteLocalVideoStream(false), ann->muteLocalAudioStream(false); }, "camera screen sound"},
      {[&] { bob->muteRemoteAudioStream("ann", true); }, "camera screen silence"},
      {[&] { bob->muteAllRemoteAudioStreams(false); }, "camera screen sound"},
      {[&] { bob->muteAllRemoteVideoStreams(true); }, "sound"},
      {[&] { bob->muteRemoteVideoStream("ann", false); }, "camera screen sound"},
      {[&] { bob->disableAudio(); }, "camera screen silence"},
      {[&] { bob->enableAudio(), bob->disableVideo(); }, "sound"},
      {[&] { bob->enableVideo(), ann->unpublishScreen(); }, "camera sound"},
      {[&] { ann->enableLocalVideo(false); }, "sound"},
  };
  for (int number = 0; const auto& [step, arrives] : steps) {
    step();
    EXPECT_EQ(WhatArrives(), arrives) << "in step " << number;
    ++number;
  }
}

TEST_F(MediaTest, WithoutAutomaticSubscriptionsOnlyWhatIsAskedForIsSent) {
  // Has to come before Meet, where Bob would otherwise subscribe to Ann's streams as they appear.
  bob->enableAutoSubscribe(false);
  Meet();
  EXPECT_EQ(WhatArrives(), "silence");
  const std::string camera = bob.StreamOf("ann").streamId;

  EXPECT_EQ(bob->subscribeStream(camera, {.subAudio = true}), kVireoOk);
  EXPECT_EQ(WhatArrives(), "sound");
  // A subscription replaces the one before it: audio is not asked for again, so the sound stops
  // when the camera starts. The screen is another stream and stays away throughout.
  EXPECT_EQ(bob->subscribeStream(camera, {.subVideo = true}), kVireoOk);
  EXPECT_EQ(WhatArrives(), "camera silence");
  EXPECT_EQ(bob->unsubscribe(camera), kVireoOk);
  EXPECT_EQ(WhatArrives(), "silence");
  EXPECT_THAT(bob.Events("subscribed"),
              ElementsAre("subscribed video off audio on", "subscribed video on audio off",
                          "subscribed video off audio off"));

  // An unknown stream is refused twice, by the result and through the callback.
  EXPECT_EQ(bob->subscribeStream("nothing", {}), kVireoInvalidArgument);
  EXPECT_TRUE(bob.Hears("no such stream"));
  // What was sent is one block of 3 samples, counted as 4 bytes each for 16-bit stereo, and one
  // 16x16 picture of 384 bytes, 396 in all. Media that nobody subscribed to does not count.
  ann->leaveChannel([](const VireoStats& stats) { EXPECT_EQ(stats.txBytes, 3 * 4 + 16 * 16 * 3 / 2); });
}

TEST_F(MediaTest, EachSubscriberGetsTheProfileThatItChose) {
  const std::vector<VireoVideoSolution> profiles{{64, 36, 240, 900}, {32, 18, 240, 300}};
  ann->forceSetVideoProfiles(profiles);
  Meet();
  const VireoStream camera = bob.StreamOf("ann");
  EXPECT_EQ(camera.streamProfiles, profiles);

  // An index outside the list falls back to the nearest end: 99 gives the last profile, 32 wide,
  // and -1 the first, 64 wide.
  for (const auto& [index, width] : {std::pair{1, 32}, {0, 64}, {99, 32}, {-1, 64}}) {
    bob->subscribeStream(camera.streamId, {.subVideo = true, .videoIndex = index});
    // Ann scales for the profile that she knows of, so the choice must arrive before the picture
    // is pushed.
    bob.Reach(ann);
    ann->pushExternalVideoFrame(TestFrame(128, 72).data);
    ann.Reach(bob);
    EXPECT_EQ(bob.Seen().frames.back().data.width, width) << "index " << index;
  }
}

TEST_F(MediaTest, AProfileLimitsTheFrameRate) {
  ann->forceSetVideoProfiles({{.width = 16, .height = 16, .frameRate = 1}});
  Meet();
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 20; ++i) WhatArrives();
  // Whole seconds, rounded down: a run of 0.4 seconds gives 0.
  const auto seconds = (std::chrono::steady_clock::now() - start) / std::chrono::seconds(1);

  const auto pictures = std::ranges::count(bob.Seen().frames, "ann camera", &Participant::Frame::source);
  // Three pictures may pass before the limit takes hold, and then one for each second. A run below
  // one second must therefore deliver exactly 3 of the 20 camera pictures.
  EXPECT_THAT(pictures, testing::AllOf(testing::Ge(3), testing::Le(3 + seconds)));
}

TEST_F(MediaTest, LocalPicturesAreShownWhenAskedFor) {
  const auto shown = [&] {
    const size_t before = ann.Seen().frames.size();
    ann->pushExternalVideoFrame(TestFrame(16, 16).data);
    ann->pushScreenFrame(TestFrame(16, 16).data);
    ann->enableAudio();  // queues behind the pushes
    std::string sources;
    for (const auto& frame : ann.Seen().frames) sources += frame.source;
    // Own pictures are recorded with an empty name, as " camera" or " screen". Both have 7
    // characters, so the pictures seen before can be skipped by length alone.
    return sources.substr(before * std::string(" camera").size());
  };
  EXPECT_EQ(shown(), "");
  ann->startPreview();
  EXPECT_EQ(shown(), " camera");
  ann->stopPreview();
  ann->enableLocalPreview(true);
  ann->setLocalScreenFrameCallback(true);
  // Both switches are on, but Ann is in no channel yet and stopPreview has ended the preview that
  // works without one.
  EXPECT_EQ(shown(), "");
  Meet();
  // Muting keeps the camera from the others, not from Ann's own preview.
  ann->muteLocalVideoStream(true);
  EXPECT_EQ(shown(), " camera screen");
  ann->enableLocalPreview(false);
  EXPECT_EQ(shown(), " screen");
}

TEST_F(MediaTest, SoundArrivesExactlyIsMixedAndIsMeasured) {
  Meet();
  std::vector<int16_t> voice(2400);
  // Rising values from 10000 to 12399, so that a lost, repeated or displaced sample shows in the
  // comparison.
  std::iota(voice.begin(), voice.end(), 10'000);
  const std::vector<int16_t> hum(2 * voice.size(), -100);
  Speak(voice);
  ann->pushScreenAudioFrame({.samples = 2400, .channels = 2, .sampleRate = 48000, .buffer = hum.data()});
  ann.Reach(bob);

  std::vector<int16_t> expected;
  // The mono voice goes to both channels and the hum is added to each: 10000 becomes 9900, 9900.
  for (const int16_t sample : voice) expected.insert(expected.end(), 2, static_cast<int16_t>(sample - 100));
  std::vector<int16_t> mix(expected.size());
  ASSERT_EQ(bob->pullExternalAudioFrame(reinterpret_cast<int8_t*>(mix.data()), 2400), kVireoOk);
  EXPECT_EQ(mix, expected);
  // Once for the microphone and once for the screen, which are separate streams of the same
  // participant.
  EXPECT_THAT(bob.Events("first"), ElementsAre("first sound of ann", "first sound of ann"));

  ASSERT_TRUE(support::WaitFor([&] {
    const auto stats = bob.Seen().stats;
    // The microphone's block counts as stereo as well, so both blocks have 4800 samples of 2
    // bytes, 19200 bytes together. Reports come in their own time, hence the wait.
    return !stats.empty() && stats.back().rxBytes == 2 * hum.size() * sizeof(int16_t);
  }));
  const auto stats = bob.Seen().stats;
  EXPECT_EQ(stats.back().users, 2u);
  EXPECT_GE(stats.back().duration, 1u);
  // One report with a rate is enough, because timing decides which of them covers the sound.
  EXPECT_TRUE(std::ranges::any_of(stats, [](const VireoStats& s) { return s.rxAudioKBitrate > 0; }));
  // Bob's own messages to Ann, such as those from Reach, do not count as sent bytes.
  EXPECT_TRUE(
      std::ranges::none_of(stats, [](const VireoStats& s) { return s.rxVideoKBitrate || s.txBytes; }));

  for (Participant* listener : {&ann, &bob}) {
    EXPECT_TRUE(support::WaitFor([&] {
      // Spoken anew in each attempt, since a report of speakers may cover a moment without sound.
      // The sample is negative and at half of full scale, and must give a volume of 128.
      Speak({-16384});
      const auto speakers = listener->Seen().speakers;
      return speakers.size() == 1 && speakers[0].uid == "ann" && speakers[0].volume == 128;
    }));
  }
}

}  // namespace
}  // namespace platform::engine_kit
