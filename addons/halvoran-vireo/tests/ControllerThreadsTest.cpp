// The controller between the JavaScript thread and the kit's threads, with a real engine in this process.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "addons/halvoran-vireo/tests/GlueTest.h"
#include "platform/engine-kit/tests/TestFrame.h"
#include "tests/support/Inbox.h"
#include "tests/support/WaitFor.h"

namespace HALVORAN_VIREO {
namespace {

using support::WaitFor;
using Lines = std::vector<std::string>;

class ControllerThreadsTest : public GlueTest {
 protected:
  // The callbacks use what the test holds, so they go before it.
  ~ControllerThreadsTest() override { Controller().setAudioDeviceObserver({}, {}, {}, {}); }

  /// Device callbacks that note what they are told, and what the controller answers them meanwhile.
  void ObserveDevices() {
    Controller().setAudioDeviceObserver(
        [this] { m_seen.Add("record start " + Controller().getRecordingDevice()); },
        [this] { m_seen.Add("record stop"); }, {}, {});
  }

  testing::AssertionResult Saw(const std::string& line) {
    Lines lines;
    const bool isSeen = WaitFor([&] {
      for (auto& taken : m_seen.Take()) lines.push_back(std::move(taken));
      return std::ranges::find(lines, line) != lines.end();
    });
    if (isSeen) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "saw only " << testing::PrintToString(lines);
  }

  support::Inbox<std::string> m_seen;
};

TEST_F(ControllerThreadsTest, ADeviceCallbackMayAskTheControllerAndIsWaitedForWhenReplaced) {
  m_sound.AddMicrophone("headset");
  Meet();
  ObserveDevices();
  ASSERT_TRUE(BobHears(kMicrophoneTone)) << "a recording that never ran is not stopped";
  ASSERT_EQ(Controller().setRecordingDevice("headset"), 0);
  ASSERT_EQ(Controller().enableLocalAudio(false), 0);
  ASSERT_TRUE(Saw("record stop"));
  ASSERT_EQ(Controller().enableLocalAudio(true), 0);
  ASSERT_TRUE(Saw("record start headset"));

  // A callback that takes its time is under way on the kit's thread when the JavaScript thread replaces it.
  std::atomic<bool> inCallback = false;
  std::atomic<bool> replacing = false;
  std::atomic<bool> done = false;
  Controller().setAudioDeviceObserver({},
                                      [&] {
                                        inCallback = true;
                                        ASSERT_TRUE(WaitFor([&] { return replacing.load(); }));
                                        std::this_thread::sleep_for(std::chrono::milliseconds(50));
                                        done = true;
                                      },
                                      {}, {});
  ASSERT_EQ(Controller().enableLocalAudio(false), 0);
  ASSERT_TRUE(WaitFor([&] { return inCallback.load(); }));
  replacing = true;
  Controller().setAudioDeviceObserver({}, {}, {}, {});
  EXPECT_TRUE(done) << "what the replaced callback uses may go once the replacement returns";
  ASSERT_EQ(Controller().enableLocalAudio(true), 0);
  EXPECT_TRUE(BobHears(kMicrophoneTone)) << "from the headset, which also hears the room";

  // A callback may also replace itself.
  std::atomic<bool> replaced = false;
  Controller().setAudioDeviceObserver({},
                                      [&] {
                                        ObserveDevices();
                                        replaced = true;
                                      },
                                      {}, {});
  ASSERT_EQ(Controller().enableLocalAudio(false), 0);
  ASSERT_TRUE(WaitFor([&] { return replaced.load(); }));
  ASSERT_EQ(Controller().enableLocalAudio(true), 0);
  EXPECT_TRUE(Saw("record start headset"));
}

TEST_F(ControllerThreadsTest, CallsOnOtherThreadsGoOnWhileTheJavaScriptThreadRenewsTheEngine) {
  m_sound.AddMicrophone("headset");
  Meet();
  ObserveDevices();

  // What the device object's and the capture's threads ask of the controller at any time. Questions for the
  // sound server come now and then, as they would, so that they leave the kit's device thread its turn. They
  // are stopped when they go, also when an assertion ends the test early.
  std::vector<std::jthread> others;
  for (int i = 0; i < 3; ++i) {
    others.emplace_back([&](const std::stop_token& stop) {
      const platform::engine_kit::TestFrame frame(32, 24);
      for (int turn = 0; !stop.stop_requested(); ++turn) {
        Controller().GetHostUserID();
        Controller().GetFrameSlots();
        Controller().pushScreenFrame(frame.data);
        if (turn % 100 != 0) continue;
        Controller().getRecordingDevices();
        Controller().getRecordingDevice();
        Controller().setPlaybackDeviceVolume(50);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
    });
  }

  for (const std::string microphone : {"headset", "microphone", "headset"}) {
    // The kit's device thread starts the recording in its own time, and a recording that never ran is not
    // stopped.
    ASSERT_TRUE(BobHears(kMicrophoneTone));
    ASSERT_EQ(Controller().setRecordingDevice(microphone), 0);
    ASSERT_EQ(Controller().enableLocalAudio(false), 0);
    ASSERT_TRUE(Saw("record stop"));
    ASSERT_EQ(Controller().enableLocalAudio(true), 0);
    ASSERT_TRUE(Saw("record start " + microphone));
    ASSERT_EQ(Controller().publishScreen(false), 0);
    ASSERT_EQ(Controller().unpublishScreen(), 0);
    Mediator().leaveChannel();
    Mediator().destroy();
    Rejoin();
    ObserveDevices();
  }
  others.clear();
  EXPECT_TRUE(BobHears(kMicrophoneTone)) << "the engine follows the device object's microphone again";
}

}  // namespace
}  // namespace HALVORAN_VIREO
