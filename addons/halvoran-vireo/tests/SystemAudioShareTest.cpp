// Shares with the computer's sound: the process's capturer, the virtual device, the device object's sound
// callbacks and the engine that follows the recording device, each on threads of its own.

#include <gtest/gtest.h>

#include <optional>

#include "addons/halvoran-vireo/src/Events.h"
#include "addons/halvoran-vireo/src/share/ScreenShare.h"
#include "addons/halvoran-vireo/tests/GlueTest.h"
#include "platform/audio/include/AudioDevice.h"
#include "tests/support/Files.h"
#include "tests/support/WaitFor.h"

namespace HALVORAN_VIREO {
namespace {

constexpr int kComputerTone = 1000;  ///< Another program plays it on the default speaker.

// Adds a private desktop to the meeting, along with the steps the tests share: starting a share
// with sound, and checking that the user's own devices are back after it.
class SystemAudioShareTest : public GlueTest {
 protected:
  SystemAudioShareTest() : GlueTest(/*desktop=*/true) {}

  /// Shares the desktop with its sound, and returns once bob hears and sees it.
  void ShareTheDesktop() {
    const std::vector<DesktopInfo> desktops = ScreenShare::GetDesktopList();
    ASSERT_EQ(desktops.size(), 1);
    ASSERT_EQ(Mediator().scShareDesktop(desktops[0].id, /*enableAudio=*/true), 0);
    // Waiting for both tone and picture means that capture has really begun before a test goes on
    // to disturb it.
    ASSERT_TRUE(BobHears(kComputerTone));
    ASSERT_TRUE(BobSeesAnnsScreen());
  }

  /// What holds once the computer's sound is no longer captured.
  void ExpectTheUsersDevicesBack() {
    // The two device names are read at once, without waiting, so callers must first bring the
    // share to its end. The checks are EXPECTs, so one failure still lets the others report.
    EXPECT_EQ(Controller().getRecordingDevice(), "microphone");
    EXPECT_EQ(m_sound.DefaultSpeaker(), "speaker");
    EXPECT_TRUE(BobHears(kMicrophoneTone));
    // The computer's tone plays on "default", so hearing it at "speaker" shows that the stream is
    // routed there again.
    EXPECT_TRUE(m_sound.WaitForTone("speaker", kComputerTone));
  }

  /// The screen-capture states reported so far.
  std::vector<ShareStatus> Statuses() {
    std::vector<ShareStatus> statuses;
    // Tests that poll add each result to a list of their own, so that a state seen in one round
    // still counts in the next.
    for (const auto& event : m_events.TakeOf<Callback_screenCaptureStatus>()) {
      statuses.push_back(event.get_status());
    }
    return statuses;
  }
};

// Follows one share while devices come and go: bob must keep hearing the computer, and the user
// must have the old devices afterwards.
TEST_F(SystemAudioShareTest,
       TheComputersSoundIsHeardInTheMeetingThroughSpeakersAndMicrophonesComingAndGoing) {
  Meet();
  // Shows that the microphone works before the share, so that a later silence can be put down to
  // the share.
  ASSERT_TRUE(BobHears(kMicrophoneTone));
  m_sound.PlayTone("default", kComputerTone);
  ShareTheDesktop();
  // During the share the engine records from something other than the microphone, and the virtual
  // output stands in as default speaker.
  EXPECT_NE(Controller().getRecordingDevice(), "microphone");
  EXPECT_EQ(m_sound.DefaultSpeaker(), HALVORAN_AUDIO::kVirtualOutputDeviceId);
  EXPECT_TRUE(m_sound.WaitForTone("speaker", kComputerTone)) << "the user goes on hearing the computer";

  m_sound.AddSpeaker("headphones");
  m_sound.AddMicrophone("headset");
  EXPECT_TRUE(BobHears(kComputerTone));
  m_sound.Remove("headset");
  m_sound.Remove("headphones");
  // Takes away the very microphone that was in use before the share. It returns below, while the
  // share still runs, so the final check can expect it by name.
  m_sound.Remove("microphone");
  EXPECT_TRUE(BobHears(kComputerTone));
  m_sound.AddMicrophone("microphone");
  EXPECT_TRUE(BobHears(kComputerTone));

  Mediator().scShareStop();
  ExpectTheUsersDevicesBack();
}

TEST_F(SystemAudioShareTest, TheShareGivesBackTheMicrophoneChosenFromJavaScriptAndASecondInitChoosesAnew) {
  m_sound.AddMicrophone("headset");
  Meet();
  m_sound.PlayTone("default", kComputerTone);
  // Chosen before the share, so that giving back the system's default instead of the earlier
  // choice would show up as a failure.
  ASSERT_EQ(Controller().setRecordingDevice("headset"), 0);
  ShareTheDesktop();
  Mediator().scShareStop();
  EXPECT_EQ(Controller().getRecordingDevice(), "headset");
  EXPECT_TRUE(BobHears(kMicrophoneTone)) << "through the headset, which hears the room too";

  // Called with no destroy in between: the second init drops the choice of "headset".
  ASSERT_EQ(Mediator().initEngine("app", "glue", m_logs.Path(), false, 0), 0);
  EXPECT_EQ(Controller().getRecordingDevice(), "microphone") << "the system's default";
}

TEST_F(SystemAudioShareTest, AMicrophonePulledOutDuringTheShareLeavesAnotherOneHeardAfterIt) {
  m_sound.AddMicrophone("headset");
  Meet();
  m_sound.PlayTone("default", kComputerTone);
  ShareTheDesktop();
  // The device to go back to is now gone, so the end of the share has to settle on another one.
  m_sound.Remove("microphone");
  EXPECT_TRUE(BobHears(kComputerTone));

  Mediator().scShareStop();
  EXPECT_EQ(m_sound.DefaultSpeaker(), "speaker");
  // Asks only that the virtual device is not left in use; the tone check below proves that the
  // device chosen instead really hears the room.
  EXPECT_NE(Controller().getRecordingDevice(), HALVORAN_AUDIO::kVirtualOutputDeviceId);
  EXPECT_TRUE(BobHears(kMicrophoneTone)) << "through the headset, which hears the room too";
}

TEST_F(SystemAudioShareTest, AWindowShareThatEndsByItselfGivesTheUsersDevicesBack) {
  Meet();
  m_sound.PlayTone("default", kComputerTone);
  // Held in an optional so that reset() can close the window in the middle of the test.
  std::optional<support::TestWindow> window(std::in_place, platform::Rect{100, 100, 320, 180}, support::kRed);
  ASSERT_EQ(Mediator().scShareWindow(static_cast<int>(window->Id()), /*enableAudio=*/true), 0);
  ASSERT_TRUE(BobHears(kComputerTone));

  window.reset();
  std::vector<ShareStatus> statuses;
  // Waits for both signs of the end, the reported state and IsSharing, as either may come first.
  // Until keeps the loop turning meanwhile.
  ASSERT_TRUE(Until([&] {
    for (const ShareStatus status : Statuses()) statuses.push_back(status);
    return std::ranges::find(statuses, ShareStatus::kStopped) != statuses.end() && !ScreenShare::IsSharing();
  }));
  ExpectTheUsersDevicesBack();
}

TEST_F(SystemAudioShareTest, AWindowThatGoesBeforeItsShareIsPublishedLeavesNoSoundCaptureBehind) {
  Meet();
  m_sound.PlayTone("default", kComputerTone);
  ShareTheDesktop();  // which leaves the virtual device ready, so that the next capture starts at once
  Mediator().scShareStop();

  // The capture thread reports the window's end while the JavaScript thread is still publishing.
  std::optional<support::TestWindow> window(std::in_place, platform::Rect{100, 100, 320, 180}, support::kRed);
  // Stands in for the usual publishing step: closes the shared window, waits for a stopped state,
  // and only then publishes.
  const auto publishOnceTheWindowHasGone = [&] {
    window.reset();
    std::vector<ShareStatus> statuses;
    // An EXPECT, because ASSERT needs a function that returns void and this lambda returns the
    // result of publishing.
    EXPECT_TRUE(support::WaitFor([&] {
      for (const ShareStatus status : Statuses()) statuses.push_back(status);
      return std::ranges::find(statuses, ShareStatus::kStopped) != statuses.end();
    }));
    return Controller().publishScreen(true);
  };
  // The window's id is read before the call begins, so the callback is free to destroy the window.
  // The share still answers 0, and its end shows only afterwards, as the loop turns.
  ASSERT_EQ(HALVORAN_COMMON::Singleton<ScreenShare>::GetInstance()->ShareWindow(
                static_cast<int>(window->Id()), publishOnceTheWindowHasGone, /*enableAudio=*/true),
            0);
  ASSERT_TRUE(Until([] { return !ScreenShare::IsSharing(); }));
  ExpectTheUsersDevicesBack();
}

TEST_F(SystemAudioShareTest, DestroyDuringAShareGivesTheDevicesBackAndTheNextEngineSharesAgain) {
  Meet();
  m_sound.PlayTone("default", kComputerTone);
  ShareTheDesktop();

  Mediator().destroy();
  // Checked with no turn of the loop in between: destroy must have ended the share and restored
  // the speaker by the time it returns.
  EXPECT_FALSE(ScreenShare::IsSharing());
  EXPECT_EQ(m_sound.DefaultSpeaker(), "speaker");

  Rejoin();
  ExpectTheUsersDevicesBack();
  // A second full round shows that the first engine left nothing behind that hinders the next
  // one's share.
  ShareTheDesktop();
  Mediator().scShareStop();
  ExpectTheUsersDevicesBack();
}

TEST_F(SystemAudioShareTest, DestroyWhileTheVirtualDeviceIsStillComingStartsNoCaptureLater) {
  Meet();
  m_sound.PlayTone("default", kComputerTone);
  const std::vector<DesktopInfo> desktops = ScreenShare::GetDesktopList();
  ASSERT_EQ(desktops.size(), 1);
  // The process's first capture loads the virtual device and starts on the main thread once it is there.
  ASSERT_EQ(Mediator().scShareDesktop(desktops[0].id, /*enableAudio=*/true), 0);
  // Comes straight after the share call, with no turn of the loop, to catch the capture before it
  // has started.
  Mediator().destroy();
  // The log is the sign that the device's arrival was handled. Without this wait the speaker check
  // below could pass merely because the device had not come yet. One line must hold both words.
  ASSERT_TRUE(Until([&] {
    const auto lines = support::SplitLines(support::ReadLogs(m_logs.Path()));
    return std::ranges::any_of(lines, [](const std::string& line) {
      return line.find("exit") != line.npos && line.find("OnPlayoutDeviceAdded") != line.npos;
    });
  })) << "the capturer has heard of the device's arrival";
  EXPECT_EQ(m_sound.DefaultSpeaker(), "speaker");

  Rejoin();
  ExpectTheUsersDevicesBack();
}

}  // namespace
}  // namespace HALVORAN_VIREO
