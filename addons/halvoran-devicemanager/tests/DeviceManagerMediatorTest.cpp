#include <fmt/core.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <functional>
#include <span>
#include <thread>

#include "addons/halvoran-devicemanager/src/DeviceManagerMediator.h"
#include "platform/base/include/UniqueFd.h"
#include "tests/support/WaitFor.h"
#include "tests/support/cameras/TestCameras.h"
#include "tests/support/events/EventRecorder.h"
#include "tests/support/hardware/Headset.h"
#include "tests/support/hardware/Testbed.h"
#include "tests/support/sound/PrivateSoundServer.h"
#include "tests/support/sound/Tone.h"
#include "tests/support/sound/ToneFile.h"

namespace HALVORAN_DEVICEMANAGER {
namespace {

using support::EventText;
using support::RunLoopUntil;
using testing::HasSubstr;
using testing::Not;

constexpr double kHertz = 440;

using support::kHeadsetDescriptor;
constexpr auto kMuted = support::kHeadsetMuted;
constexpr auto kUnmuted = support::kHeadsetUnmuted;

std::string WriteTone(const std::filesystem::path& file, double seconds) {
  return support::WriteToneFile(file, kHertz, seconds);
}

/// Runs on a thread of its own while the test's thread goes on, and is joined by the end of the scope.
class Meanwhile {
 public:
  explicit Meanwhile(std::function<void()> work) : m_thread(std::move(work)) {}
  void Join() {
    if (m_thread.joinable()) m_thread.join();
  }
  ~Meanwhile() { Join(); }

 private:
  std::thread m_thread;
};

/// The mediator as the addon drives it, on the test's thread, which stands for the JavaScript thread, with a
/// private sound server, test cameras and emulated headsets.
class DeviceManagerMediatorTest : public testing::Test {
 protected:
  void SetUp() override {
    platform::main_queue::Attach();
    m_mediator.initManager(m_sound.Home().Path(), 0);
  }
  void TearDown() override { m_mediator.unInit(); }

  /// Runs the main loop, as the host would, until an event comes whose text holds `text`, and hands out the
  /// oldest such. `poke` runs every 50 ms meanwhile.
  std::optional<EventText> AwaitOnLoop(std::string_view text, const std::function<void()>& poke = {}) {
    return AwaitOnLoop([&](const EventText& event) { return event.Text().find(text) != std::string::npos; },
                       poke);
  }
  std::optional<EventText> AwaitOnLoop(const std::function<bool(const EventText&)>& matches,
                                       const std::function<void()>& poke = {}) {
    std::optional<EventText> found;
    auto poked = std::chrono::steady_clock::time_point();
    std::ignore = RunLoopUntil([&] {
      if (const auto now = std::chrono::steady_clock::now();
          poke && now - poked > std::chrono::milliseconds(50)) {
        poke();
        poked = now;
      }
      const auto match = std::ranges::find_if(Taken(), matches);
      if (match == m_taken.end()) return false;
      found = *match;
      m_taken.erase(match);
      return true;
    });
    return found;
  }

  /// What came and has not been handed out, without waiting.
  std::vector<EventText>& Taken() {
    std::ranges::move(m_events.Take(), std::back_inserter(m_taken));
    return m_taken;
  }

  /// Of those, the texts of the events whose text holds `text`.
  std::vector<std::string> Taken(std::string_view text) {
    std::vector<std::string> texts;
    for (const EventText& event : Taken()) {
      if (event.Text().find(text) != std::string::npos) texts.push_back(event.Text());
    }
    return texts;
  }

  /// Whether an event of that name tells of the device `id` as added or removed.
  static auto Announces(std::string_view name, std::string_view id) {
    return [=](const EventText& event) {
      return event.name == name &&
             event.fields[0].find(fmt::format(R"(deviceID: "{}")", id)) != std::string::npos;
    };
  }

  /// Runs the main queue up to what has been posted so far.
  static void DrainMainQueue() {
    bool drained = false;
    platform::main_queue::Post([&] { drained = true; });
    ASSERT_TRUE(RunLoopUntil([&] { return drained; }));
  }

  /// The microphone test's recordings that are still in the home folder.
  size_t Recordings() const {
    return std::ranges::count_if(
        std::filesystem::directory_iterator(m_sound.Home().Path()), [](const auto& entry) {
          return entry.path().filename().string().ends_with("-HalvoranMicTestTempFile.wav");
        });
  }

  /// Plugs in a headset of a kind that the mediator watches, and answers the device end of its node.
  int PlugHeadset(const std::string& serial) {
    const int number = m_headsets++;
    static constexpr char kDevices[] =
        "P: /devices/usb2/2-{2}\nE: SUBSYSTEM=usb\nE: DEVTYPE=usb_device\nA: serial={0}\\n\n\n"
        "P: /devices/usb2/2-{2}/hid-{2}\nE: SUBSYSTEM=hid\nE: HID_ID=0003:00002ABF:00000505\n"
        "E: HID_UNIQ={0}\nH: report_descriptor={1}\n\n"
        "P: /devices/usb2/2-{2}/hid-{2}/hidraw/hidraw{2}\nN: hidraw{2}\nE: SUBSYSTEM=hidraw\n"
        "E: DEVNAME=/dev/hidraw{2}\n";
    m_testbed.Add(fmt::format(kDevices, serial, kHeadsetDescriptor, number));
    return m_testbed.DeviceEnd(fmt::format("/dev/hidraw{}", number));
  }

  /// Presses a headset's button until `event` comes: a node that is not yet read keeps what it is sent.
  std::optional<EventText> Press(int headset, std::span<const uint8_t> report, std::string_view event) {
    return AwaitOnLoop(event, [&] {
      EXPECT_TRUE(platform::WriteAll(headset, {reinterpret_cast<const char*>(report.data()), report.size()}));
    });
  }

  support::PrivateSoundServer m_sound;
  support::TestCameras m_cameras;
  support::Testbed m_testbed;
  support::EventRecorder m_events;
  std::vector<EventText> m_taken;  ///< Taken from `m_events` and not yet handed out.
  int m_headsets = 0;
  DeviceManagerMediator& m_mediator = *DeviceManagerMediator::getInstance();
};

TEST_F(DeviceManagerMediatorTest, ASpeakerThatComesAndGoesIsAnnouncedWithTheListsBeforeAndAfter) {
  m_sound.AddSpeaker("tv");
  const auto added = m_events.Await("PLAYBACK_DEVICE_ADDED");
  ASSERT_TRUE(added);
  ASSERT_EQ(added->fields.size(), 3);
  EXPECT_THAT(added->fields[0], HasSubstr(R"(deviceID: "tv")"));
  EXPECT_THAT(added->fields[1], Not(HasSubstr(R"(deviceID: "tv")")));
  EXPECT_THAT(added->fields[2], HasSubstr(R"(deviceID: "tv")"));

  m_sound.Remove("tv");
  const auto removed = m_events.Await("PLAYBACK_DEVICE_REMOVE");
  ASSERT_TRUE(removed);
  EXPECT_EQ(removed->fields, (std::vector{added->fields[0], added->fields[2], added->fields[1]}));
}

TEST_F(DeviceManagerMediatorTest, DevicesComeAndGoWhileTheMicrophoneTestRunsItsCourse) {
  m_sound.PlayTone("room", kHertz);
  ASSERT_TRUE(m_sound.WaitForTone("microphone", kHertz));
  ASSERT_EQ(m_mediator.startRecordingDeviceTest(), ErrorCode::kSuccess);

  // The recording thread writes the file while the sound server's and the cameras' threads announce.
  m_sound.AddSpeaker("tv");
  m_sound.AddMicrophone("desk");
  const std::string camera = m_cameras.Plug({.id = "front"});
  for (const char* event : {"PLAYBACK_DEVICE_ADDED", "RECORDING_DEVICE_ADDED", "VIDEO_DEVICE_ADDED"}) {
    const auto added = m_events.Await(event);
    ASSERT_TRUE(added) << event;
    EXPECT_THAT(added->fields[0], HasSubstr("deviceID")) << event;
  }
  m_sound.Remove("tv");
  m_sound.Remove("desk");
  m_cameras.Unplug(camera);
  for (const char* event : {"PLAYBACK_DEVICE_REMOVE", "RECORDING_DEVICE_REMOVE", "VIDEO_DEVICE_REMOVE"}) {
    ASSERT_TRUE(m_events.Await(event)) << event;
  }
  EXPECT_EQ(Recordings(), 1);
  m_sound.Send("quiet");

  // The timer ends the recording and plays it back once, and the end of the file ends the test.
  ASSERT_TRUE(RunLoopUntil([&] { return m_sound.Level("speaker", kHertz) > support::kAudible; }));
  ASSERT_TRUE(RunLoopUntil([&] { return Recordings() == 0; }));
  EXPECT_EQ(m_mediator.startRecordingDeviceTest(), ErrorCode::kSuccess);
  EXPECT_EQ(m_mediator.stopRecordingDeviceTest(), ErrorCode::kSuccess);
  EXPECT_EQ(Recordings(), 0);
}

TEST_F(DeviceManagerMediatorTest, TheSpeakerTestFollowsTheChosenSpeakerWhileSpeakersComeAndGo) {
  const std::string tone = WriteTone(m_sound.Home() / "tone.wav", 0.5);
  ASSERT_EQ(m_mediator.startPlayoutDeviceTest(tone), ErrorCode::kSuccess);
  ASSERT_TRUE(m_sound.WaitForTone("speaker", kHertz));

  {
    Meanwhile plugging([&] {
      for (int round = 0; round < 10; ++round) {
        m_sound.AddSpeaker(fmt::format("extra{}", round));
        m_sound.Send("pactl set-sink-volume speaker {}%", 40 + round);
        if (round > 0) m_sound.Remove(fmt::format("extra{}", round - 1));
      }
    });
    for (int round = 0; round < 40; ++round) {
      EXPECT_EQ(m_mediator.setPlayoutDevice(round % 2 == 0 ? "room" : "speaker", false), ErrorCode::kSuccess);
      EXPECT_GE(m_mediator.getPlayoutDevices().size(), 2);
      m_mediator.getPlayoutDeviceVolume();
    }
  }
  ASSERT_EQ(m_mediator.setPlayoutDevice("room", false), ErrorCode::kSuccess);
  EXPECT_EQ(m_mediator.getPlayoutDevice(), "room");
  EXPECT_TRUE(m_sound.WaitForTone("room", kHertz));

  // A new file replaces the one that loops, and a stop ends it.
  ASSERT_EQ(m_mediator.startPlayAudio(tone, PlaybackMode::kLoop), ErrorCode::kSuccess);
  EXPECT_TRUE(m_sound.WaitForTone("room", kHertz));
  EXPECT_EQ(m_mediator.stopPlayoutDeviceTest(), ErrorCode::kSuccess);
  EXPECT_TRUE(m_sound.WaitForNoTone("room", kHertz));
}

TEST_F(DeviceManagerMediatorTest, VolumesThatTheServerChangesMeetTheChoicesOfTheJavaScriptThread) {
  {
    Meanwhile turning([&] {
      for (int volume = 10; volume < 30; ++volume) {
        m_sound.Send("pactl set-sink-volume speaker {}%", volume);
        m_sound.Send("pactl set-source-volume microphone {}%", volume);
      }
    });
    for (int round = 0; round < 40; ++round) {
      const bool even = round % 2 == 0;
      m_mediator.setPlayoutDevice(even ? "room" : "speaker", false);
      m_mediator.setRecordingDevice("microphone", false);
      m_mediator.setPlayoutDeviceVolume(even ? 60 : 70);
      m_mediator.setRecordingDeviceVolume(even ? 60 : 70);
      m_mediator.getRecordingDeviceVolume();
    }
  }
  ASSERT_EQ(m_mediator.setPlayoutDevice("speaker", false), ErrorCode::kSuccess);
  m_sound.Send("pactl set-sink-volume speaker 42%");
  EXPECT_TRUE(AwaitOnLoop("PLAYBACK_VOLUME_CHANGE(42)"));
  EXPECT_EQ(m_mediator.getPlayoutDeviceVolume(), 42);
  EXPECT_FALSE(Taken("RECORDER_VOLUME_DECREACE").empty());
  EXPECT_FALSE(Taken("RECORDER_VOLUME_INCREACE").empty());
}

/// With a headset that is there from the start. The headset manager's thread and the card library's each read
/// the news of devices through libudev, whose hash tables share an unguarded key: a device that came while
/// both run would have them race inside it.
class DeviceManagerHeadsetTest : public DeviceManagerMediatorTest {
 protected:
  void SetUp() override {
    m_headset = PlugHeadset("A1");
    DeviceManagerMediatorTest::SetUp();
  }

  int m_headset = -1;
};

TEST_F(DeviceManagerHeadsetTest, ButtonsOfTheCurrentMicrophonesHeadsetAreAnnouncedWhileDevicesChange) {
  m_sound.AddMicrophone("usb-A1-mic");
  ASSERT_EQ(m_mediator.setRecordingDevice("usb-A1-mic", false), ErrorCode::kSuccess);
  EXPECT_EQ(m_mediator.setCurrentRecordingMute(true), ErrorCode::kSuccess);

  Meanwhile plugging([&] {
    for (int round = 0; round < 10; ++round) {
      m_sound.AddMicrophone(fmt::format("extra{}", round));
      m_sound.Send("pactl set-source-volume usb-A1-mic {}%", 40 + round);
      m_sound.Remove(fmt::format("extra{}", round));
    }
  });
  for (int round = 0; round < 3; ++round) {
    ASSERT_TRUE(Press(m_headset, kMuted, "RECORDING_MUTE_STATE_CHANGE(true)"));
    ASSERT_TRUE(Press(m_headset, kUnmuted, "RECORDING_MUTE_STATE_CHANGE(false)"));
    EXPECT_EQ(m_mediator.setRecordingDevice("usb-A1-mic", false), ErrorCode::kSuccess);
  }
}

TEST_F(DeviceManagerMediatorTest, AnEndOrANewStartWhileCallbacksArriveLeavesNothingBehind) {
  const std::string tone = WriteTone(m_sound.Home() / "tone.wav", 0.2);
  m_sound.PlayTone("room", kHertz);
  {
    Meanwhile plugging([&] {
      for (int round = 0; round < 12; ++round) {
        m_sound.AddSpeaker(fmt::format("extra{}", round));
        m_sound.Send("pactl set-sink-volume speaker {}%", 40 + round);
        m_sound.Send("pactl set-source-volume microphone {}%", 40 + round);
        m_sound.Remove(fmt::format("extra{}", round));
      }
    });
    for (int round = 0; round < 12; ++round) {
      // Playback ends by itself now and then, so its end may be on its way to the main queue.
      EXPECT_EQ(m_mediator.startPlayAudio(tone, PlaybackMode::kOnce), ErrorCode::kSuccess);
      EXPECT_EQ(m_mediator.startRecordingDeviceTest(), ErrorCode::kSuccess);
      DrainMainQueue();
      if (round % 2 == 0) m_mediator.unInit();
      m_mediator.initManager(m_sound.Home().Path(), 0);
      DrainMainQueue();
    }
  }
  EXPECT_EQ(Recordings(), 0);

  // Only the last device object is left to announce anything, once.
  m_sound.AddSpeaker("last");
  m_sound.Remove("last");
  ASSERT_TRUE(AwaitOnLoop(Announces("PLAYBACK_DEVICE_REMOVE", "last")));
  EXPECT_EQ(std::ranges::count_if(Taken(), Announces("PLAYBACK_DEVICE_ADDED", "last")), 1);
}

}  // namespace
}  // namespace HALVORAN_DEVICEMANAGER
