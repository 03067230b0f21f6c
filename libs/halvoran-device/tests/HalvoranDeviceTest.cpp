/*
 * Runs the device calls against a sound server and cameras that each test changes as it goes, and
 * checks what the calls answer and which callbacks follow. A test sets the machine up through
 * m_sound and m_cameras, acts through m_device or an object of its own, and then compares the
 * lines that a Consumer has gathered in its inboxes. Where a call could answer well without having
 * acted, the test also asks the sound server with pactl, or listens for a tone of a known pitch.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <array>
#include <memory>

#include "libs/halvoran-device/src/DeviceManagerImpl.h"
#include "libs/halvoran-device/tests/DeviceTest.h"
#include "tests/support/sound/RecordedSound.h"

namespace HALVORAN_DEVICE {
namespace {

class HalvoranDeviceTest : public DeviceTest {
 protected:
  Consumer m_consumer{m_logs};
  // Refers into m_consumer, so it has to be declared after it: members are initialized in the
  // order of their declaration.
  HalvoranDevice& m_device = m_consumer.device;
};

TEST_F(HalvoranDeviceTest, StartsOnAMachineWithNothingAndFindsWhatComesLater) {
  m_sound.Send("kill");
  EXPECT_EQ(m_consumer.Init(), Lines{});
  // Three entries to begin with, so the empty list below shows that a successful call replaces
  // what the vector held.
  std::vector<DeviceInfo> devices(3);
  EXPECT_TRUE(m_device.getPlayoutDevices(devices));
  EXPECT_EQ(Ids(devices), "[]");
  // The three ids are joined, so the sum is empty only if each of them is.
  EXPECT_EQ(m_device.getVideoDevice() + m_device.getRecordingDevice() + m_device.getPlayoutDevice(), "");
  // Starts as true, so the false checked below must have been written by the start calls, although
  // they fail.
  bool undetermined = true;
  EXPECT_FALSE(m_device.startVideoCapture("front", undetermined));
  EXPECT_FALSE(m_device.startRecordingCapture(undetermined, this));
  EXPECT_FALSE(m_device.startPlayoutCapture(undetermined, {}, this));
  EXPECT_FALSE(undetermined);
  EXPECT_FALSE(m_device.setPlayoutDeviceMute(true));

  m_sound.Send("restart");
  // The comparison includes the order: the microphone's line comes first, and both speakers arrive
  // in one change.
  EXPECT_EQ(m_consumer.changes.Take(2), (Lines{"microphone added [microphone]: [] -> [microphone]",
                                               "speaker added [speaker room]: [] -> [speaker room]"}));
  // The camera engine chooses a camera at its first start alone; one that comes later is chosen by its id.
  m_cameras.Plug({.id = "front"});
  EXPECT_EQ(m_consumer.changes.Take(1), Lines{"camera added [front]: [] -> [front]"});
  EXPECT_EQ(m_consumer.Init(), (Lines{"recording", "playout"}));
  EXPECT_TRUE(m_device.setVideoDevice("front"));
  EXPECT_EQ(m_consumer.Init(), (Lines{"recording", "playout", "camera"}));
}

TEST_F(HalvoranDeviceTest, HotPlugAndVolumesReachTheirCallbacksOnce) {
  m_cameras.Plug({.id = "front"});
  m_consumer.Init();
  // Init is repeated on purpose. If callbacks were then called twice, the second copy of a line
  // would be taken in place of the next line expected below.
  m_consumer.Init();
  const auto next = [&] { return m_consumer.changes.Take(1); };

  m_cameras.Plug({.id = "side"});
  // A line reads: what happened, the ids concerned, then the list before and the list after.
  EXPECT_EQ(next(), Lines{"camera added [side]: [front] -> [front side]"});
  m_cameras.Unplug("front");
  EXPECT_EQ(next(), Lines{"camera removed [front]: [front side] -> [side]"});
  m_sound.AddMicrophone("headset");
  EXPECT_EQ(next(), Lines{"microphone added [headset]: [microphone] -> [microphone headset]"});
  m_sound.Remove("microphone");
  EXPECT_EQ(next(), Lines{"microphone removed [microphone]: [microphone headset] -> [headset]"});
  m_sound.AddSpeaker("display");
  EXPECT_EQ(next(), Lines{"speaker added [display]: [speaker room] -> [speaker room display]"});
  m_sound.Remove("display");
  EXPECT_EQ(next(), Lines{"speaker removed [display]: [speaker room display] -> [speaker room]"});

  m_sound.Send("pactl set-sink-volume speaker 35%");
  EXPECT_EQ(next(), Lines{"speaker volume 35"});
  m_sound.Send("pactl set-source-volume headset 20%");
  EXPECT_EQ(next(), Lines{"microphone softer 20"});
  // Here the volume is set through the device and not from outside, and the callback still reports
  // it. One step up from 20 is enough for "louder".
  m_device.setRecordingDeviceVolume(21);
  EXPECT_EQ(next(), Lines{"microphone louder 21"});
}

TEST_F(HalvoranDeviceTest, ListsDescribeEachDevice) {
  m_cameras.Plug({.id = "front", .name = "Front", .kind = "builtin"});
  m_cameras.Plug({.id = "soft", .name = "Soft", .kind = "virtual", .sizes = "320x240"});
  m_sound.AddSpeaker("inside", "device.bus=pci device.form_factor=internal");
  // Differs from "inside" in the profile name alone. Both say internal, yet this one is expected
  // as display audio and not as built in, so the profile has to outweigh the form factor.
  m_sound.AddSpeaker("tv", "device.bus=pci device.form_factor=internal device.profile.name=hdmi-stereo");
  m_sound.AddSpeaker("buds", "device.bus=bluetooth");
  m_sound.AddSpeaker("filter", "device.class=filter");
  // One product number has the 0x prefix and the other has not; both are expected to be read as
  // hexadecimal, 0x0b0e and 0x2e56.
  m_sound.AddMicrophone("usb", "room",
                        "device.description=\"Desk Microphone\" device.bus=usb device.serial=S1 "
                        "device.vendor.id=0b0e device.product.id=0x2e56");

  using Devices = std::vector<DeviceInfo>;
  // More entries than any list below has, each with a serial number that no device has. The vector
  // is used for all three lists, so an entry or field left over from an earlier one would break a
  // comparison.
  Devices devices(9, {.deviceSerialNumber = "stale"});
  ASSERT_TRUE(m_device.getVideoDevices(devices));
  EXPECT_EQ(devices, (Devices{{.deviceName = "Front", .deviceID = "front", .isBuiltin = true},
                              {.deviceName = "Soft", .deviceID = "soft", .isVirtual = true}}));
  ASSERT_TRUE(m_device.getRecordingDevices(devices));
  // Index 0 is the microphone that the machine starts with; the added one follows it.
  EXPECT_EQ(devices.at(1),
            (DeviceInfo{"Desk Microphone", "usb", "S1", 0x0b0e, 0x2e56, DeviceType::kRecording}));

  // Builds the expected entry with exactly one flag set, chosen by a pointer to the member, so a
  // device that fell into two kinds would not compare equal.
  const auto speaker = [](const char* id, bool DeviceInfo::*flag) {
    DeviceInfo info{.deviceName = id, .deviceID = id, .type = DeviceType::kPlayout};
    info.*flag = true;
    return info;
  };
  ASSERT_TRUE(m_device.getPlayoutDevices(devices));
  EXPECT_EQ(devices,
            (Devices{speaker("speaker", &DeviceInfo::isUnknown), speaker("room", &DeviceInfo::isUnknown),
                     speaker("inside", &DeviceInfo::isBuiltin), speaker("tv", &DeviceInfo::isDisplayAudio),
                     speaker("buds", &DeviceInfo::isBluetooth), speaker("filter", &DeviceInfo::isVirtual)}));

  std::vector<DeviceResolution> sizes(2);
  ASSERT_TRUE(m_device.getVideoResolution("soft", sizes));
  EXPECT_EQ(sizes, (std::vector<DeviceResolution>{{320, 240}}));
  EXPECT_EQ(m_device.getPlayoutStatus("buds"), HALVORAN_AUDIO::kAudioStatusNormal);
  // "buds" is a speaker, so it exists for playout and not for recording. The two checks below do
  // the same the other way round with the microphone "usb".
  EXPECT_EQ(m_device.getRecordingStatus("buds"), HALVORAN_AUDIO::kAudioStatusNotExist);
  EXPECT_EQ(m_device.getRecordingDeviceVolumeAbility("usb").setVolume, 0);
  EXPECT_EQ(m_device.getPlayoutDeviceVolumeAbility("usb").setVolume, -1);
}

TEST_F(HalvoranDeviceTest, AListLongerThanFitsIsCutAndTheCutIsLogged) {
  constexpr int kFound = HALVORAN_AUDIO::kMaxDeviceNumber + 2;
  // Counting starts at 3 because "speaker" and "room" are there already, which makes "s3" the
  // third device. With 16 kept of 18, the last one left is "s16".
  for (int i = 3; i <= kFound; ++i) m_sound.AddSpeaker(fmt::format("s{}", i));
  std::vector<DeviceInfo> devices;
  ASSERT_TRUE(m_device.getPlayoutDevices(devices));
  // Ends the test on a wrong size, since back() on an empty vector is undefined.
  ASSERT_EQ(devices.size(), HALVORAN_AUDIO::kMaxDeviceNumber);
  EXPECT_EQ(devices.back().deviceID, "s16");
  EXPECT_THAT(support::ReadLogs(m_logs.Path()),
              testing::HasSubstr(fmt::format("device list cut: 16 of {} PLAYBACK devices kept", kFound)));
}

TEST_F(HalvoranDeviceTest, AListThatFailsAnswersFalseAndStaysAsItWas) {
  std::vector<DeviceResolution> sizes(2);
  EXPECT_FALSE(m_device.getVideoResolution("nothing", sizes));
  EXPECT_EQ(sizes.size(), 2);

  std::vector<DeviceInfo> devices;
  // Fills the vector with speakers first, so that the failing call for microphones has something
  // to leave untouched.
  ASSERT_TRUE(m_device.getPlayoutDevices(devices));
  m_sound.Send("freeze");
  EXPECT_FALSE(m_device.getRecordingDevices(devices));
  EXPECT_EQ(Ids(devices), "[speaker room]");
}

TEST_F(HalvoranDeviceTest, AudioCallsForATypeThatIsNeitherMicrophoneNorSpeakerReachNoDevice) {
  // Uses the implementation directly because its audio calls take the type as an argument, which
  // lets the test pass one that is not audio.
  DeviceManagerImpl impl(m_logs.Path(), 0);
  // Two different volumes, neither of them the 10 set in the loop nor the 0 read there, so a call
  // that reached either device would show in the checks after the loop.
  m_sound.Send("pactl set-sink-volume speaker 60%");
  m_sound.Send("pactl set-source-volume microphone 70%");
  // One type that has a name but is not audio, and one number that the log is expected to call
  // UNKNOWN.
  for (const DeviceType type : {DeviceType::kVideo, static_cast<DeviceType>(7)}) {
    std::vector<DeviceInfo> devices(1);
    EXPECT_FALSE(impl.getAudioDevices(type, devices));
    EXPECT_EQ(devices.size(), 1);
    EXPECT_EQ(impl.getAudioDevice(type), "");
    EXPECT_FALSE(impl.setAudioDevice(type, "microphone", true));
    EXPECT_EQ(impl.getAudioStatus(type, "microphone"), 0);
    // Setting a volume, starting and stopping answer true here although nothing happens, while
    // listing and selecting answer false. The 60 and 70 read after the loop show that the 10 went
    // nowhere.
    EXPECT_TRUE(impl.setAudioDeviceVolume(type, 10));
    EXPECT_EQ(impl.getAudioDeviceVolume(type), 0);
    bool undetermined = true;
    EXPECT_TRUE(impl.startAudioCapture(type, undetermined, this, {}));
    EXPECT_FALSE(undetermined);
    EXPECT_TRUE(impl.stopAudioCapture(type, this));
  }
  EXPECT_EQ(m_sound.Send("pactl list short sink-inputs"), "");
  EXPECT_THAT(m_sound.Send("pactl list short source-outputs"), testing::Not(testing::HasSubstr("native")));
  EXPECT_EQ(impl.getAudioDeviceVolume(DeviceType::kPlayout), 60);
  EXPECT_EQ(impl.getAudioDeviceVolume(DeviceType::kRecording), 70);
  EXPECT_THAT(support::ReadLogs(m_logs.Path()),
              testing::AllOf(testing::HasSubstr("getAudioDevices failed,code: -1"),
                             testing::HasSubstr("getAudioDevice failed,type: VIDEO,code: -1"),
                             testing::HasSubstr("setAudioDevice failed,type: UNKNOWN,code: -1")));

  // A mute of any other type is the microphone's.
  EXPECT_TRUE(impl.setAudioDeviceMute(DeviceType::kVideo, true));
  EXPECT_EQ(m_sound.Send("pactl get-source-mute microphone"), "Mute: yes");
}

TEST_F(HalvoranDeviceTest, SelectionVolumeAndMuteActOnTheRightDevice) {
  m_sound.AddMicrophone("headset");
  EXPECT_TRUE(m_device.setPlayoutDevice("room", false));
  EXPECT_TRUE(m_device.setRecordingDevice("headset", true));
  // "room" is a speaker, so it is refused as a microphone, and the selection stays at "headset".
  EXPECT_FALSE(m_device.setRecordingDevice("room", true));
  EXPECT_EQ(m_device.getPlayoutDevice() + ' ' + m_device.getRecordingDevice(), "room headset");
  // The second argument of the selection decides whether the system's default follows: it was
  // false for the speaker, so the default is still "speaker", and true for the microphone, so the
  // default is now "headset".
  EXPECT_EQ(m_sound.DefaultSpeaker() + ' ' + m_sound.Send("pactl get-default-source"), "speaker headset");

  EXPECT_TRUE(m_device.setPlayoutDeviceVolume(11));
  EXPECT_TRUE(m_device.setRecordingDeviceVolume(22));
  EXPECT_TRUE(m_device.setSystemPlayoutDeviceVolume(33));
  EXPECT_EQ(m_device.getPlayoutDeviceVolume(), 11);
  EXPECT_EQ(m_device.getRecordingDeviceVolume(), 22);
  // The system volume goes to the default speaker, not to the selected "room", which keeps its 11.
  // The space before 33 keeps a longer number such as 133% from matching.
  EXPECT_NE(m_sound.Send("pactl get-sink-volume speaker").find(" 33%"), std::string::npos);

  const auto mutes = [&] {
    return Lines{m_sound.Send("pactl get-sink-mute room"), m_sound.Send("pactl get-source-mute headset")};
  };
  EXPECT_TRUE(m_device.setPlayoutDeviceMute(true));
  // One device is muted at a time, so a mute that went to the wrong one would swap the two
  // answers.
  EXPECT_EQ(mutes(), (Lines{"Mute: yes", "Mute: no"}));
  EXPECT_TRUE(m_device.setPlayoutDeviceMute(false));
  EXPECT_TRUE(m_device.setRecordingDeviceMute(true));
  EXPECT_EQ(mutes(), (Lines{"Mute: no", "Mute: yes"}));
}

TEST_F(HalvoranDeviceTest, HooksAreHandedEachChangeAndMayRefuseIt) {
  m_cameras.Plug({.id = "front"});
  m_cameras.Plug({.id = "side"});
  m_sound.AddMicrophone("headset");
  m_consumer.Init();
  Lines calls;
  bool accept = false;
  const auto hook = [&](const char* name) {
    // Copies the name, because the parameter is gone by the time the hook runs, but refers to
    // calls and accept, so changing accept later also changes the hooks already set.
    return [&, name](const auto& value) {
      calls.push_back(fmt::format("{} {}", name, value));
      return accept;
    };
  };
  m_device.setVideoRenderObserver(hook("camera"));
  m_device.setAudioRenderObserver(hook("microphone"), hook("speaker"), hook("gain"), hook("volume"));
  const auto change = [&] {
    // Braces evaluate their elements from left to right, which fixes the order of the calls
    // recorded below.
    return std::array{m_device.setVideoDevice("side"), m_device.setRecordingDevice("headset", false),
                      m_device.setPlayoutDevice("room", false), m_device.setRecordingDeviceVolume(1),
                      m_device.setPlayoutDeviceVolume(2)};
  };
  const auto current = [&] {
    return Lines{m_device.getVideoDevice(), m_device.getRecordingDevice(), m_device.getPlayoutDevice()};
  };

  // An array of five false values: with accept at false, each change is refused, and the selection
  // stays as Init left it.
  EXPECT_EQ(change(), (std::array<bool, 5>{}));
  EXPECT_EQ(calls, (Lines{"camera side", "microphone headset", "speaker room", "gain 1", "volume 2"}));
  EXPECT_EQ(current(), (Lines{"front", "microphone", "speaker"}));
  accept = true;
  EXPECT_EQ(change(), (std::array{true, true, true, true, true}));
  EXPECT_EQ(current(), (Lines{"side", "headset", "room"}));
  EXPECT_EQ(m_device.getPlayoutDeviceVolume(), 100) << "the hook has applied it in its own way";
}

TEST_F(HalvoranDeviceTest, PermissionRequestsAreAnswered) {
  support::Inbox<bool> answers;
  m_device.requestVideoDevicePermission([&](bool granted) { answers.Add(granted); });
  m_device.requestRecordingDevicePermission([&](bool granted) { answers.Add(granted); });
  EXPECT_EQ(answers.Take(2), (std::vector{true, true}));
  // An empty callback is allowed as well; there is no answer to wait for.
  m_device.requestVideoDevicePermission({});
  m_device.requestRecordingDevicePermission({});
}

TEST_F(HalvoranDeviceTest, RecordsAndPlaysSideBySideWhileTheCallbacksAreReplaced) {
  m_consumer.Init();
  m_device.setPlayoutDevice("room", false);
  support::RecordedSound sound;
  support::Inbox<std::string> formats;
  const auto playAndListen = [&](double hertz) {
    m_device.setAudioFrameObserver(
        [&](int rate, unsigned channels, unsigned) { formats.Add(fmt::format("{} {}", rate, channels)); },
        [&](const void* data, size_t frames) {
          sound.Add(data, frames);
          return 0;
        },
        [tone = support::Tone(hertz)](void* buffer, size_t frames) mutable {
          tone.Fill({static_cast<int16_t*>(buffer), frames});
          return static_cast<int>(frames);
        });
  };
  playAndListen(440);
  bool undetermined = false;
  ASSERT_TRUE(m_device.startPlayoutCapture(undetermined, {0, 48000, 1}, this));
  ASSERT_TRUE(m_device.startRecordingCapture(undetermined, this));
  // The tone written by the playout callback comes back through the recording callback, so both
  // directions are running at once.
  EXPECT_TRUE(sound.WaitForTone(440));
  EXPECT_EQ(formats.Take(), Lines{"48000 2"});

  // Replaces all three callbacks while sound is running; the new pitch tells the new playout
  // callback from the old one.
  playAndListen(1000);
  m_device.stopRecordingCapture(this);
  // Discards what was recorded before the stop. Hearing 1000 Hz in the room then gives a late
  // block time to arrive, and none may.
  sound.Take();
  EXPECT_TRUE(m_sound.WaitForTone("room", 1000));
  EXPECT_EQ(sound.Blocks(), 0);
  // The callbacks refer to sound and formats, which end with this test body and so before the
  // fixture's device; they have to be removed first.
  m_device.setAudioFrameObserver({}, {}, {});
  EXPECT_TRUE(m_sound.WaitForNoTone("room", 1000));
}

TEST_F(HalvoranDeviceTest, UsersThatTakeTurnsWithTheSoundCallbacksClearOnlyTheirOwn) {
  m_consumer.Init();
  m_device.setPlayoutDevice("room", false);
  const auto playing = [&](double hertz) {
    return m_device.registerAudioFrameObserver(
        {}, {}, [tone = support::Tone(hertz)](void* buffer, size_t frames) mutable {
          tone.Fill({static_cast<int16_t*>(buffer), frames});
          return static_cast<int>(frames);
        });
  };
  bool undetermined = false;
  ASSERT_TRUE(m_device.startPlayoutCapture(undetermined, {0, 48000, 1}, this));

  auto first = playing(440);
  EXPECT_TRUE(m_sound.WaitForTone("room", 440));
  auto second = playing(1000);
  // The first registration is no longer the current one, so ending it must not silence the 1000
  // Hz.
  first.reset();
  EXPECT_TRUE(m_sound.WaitForTone("room", 1000)) << "the first user's end left the second user's callbacks";

  // Ending a registration that another took over changes nothing.
  auto third = playing(440);
  second = {};
  EXPECT_TRUE(m_sound.WaitForTone("room", 440));
  third.reset();
  EXPECT_TRUE(m_sound.WaitForNoTone("room", 440));
  m_device.stopPlayoutCapture(this);
}

TEST_F(HalvoranDeviceTest, ACameraStartsAfterAStartThatFailed) {
  m_cameras.Plug({.id = "front", .sizes = "320x240", .grey = 100});
  m_device.setVideoFrameObserver(m_consumer.OnPicture());
  bool undetermined = false;
  EXPECT_FALSE(m_device.startVideoCapture("nothing", undetermined));
  EXPECT_FALSE(m_device.startVideoCapture(nullptr, undetermined));
  ASSERT_TRUE(m_device.startVideoCapture("front", undetermined));
  // The grey value of 100 given to the camera is found again in the picture, so the picture comes
  // from "front".
  EXPECT_TRUE(m_consumer.pictures.Take(1).at(0).Shows(100));
}

// Uses the base fixture, because the test makes its own three consumers and the derived fixture
// would add a fourth.
TEST_F(DeviceTest, SeveralObjectsMayBeDestroyedInAnyOrderWhileTheyAreBusy) {
  m_cameras.Plug({.id = "front", .sizes = "320x240"});
  // Has to start sorted: next_permutation then goes through all six orders before it answers that
  // there is none left.
  std::array order{0, 1, 2};
  do {
    std::array<std::unique_ptr<Consumer>, 3> consumers;
    for (auto& consumer : consumers) {
      consumer = std::make_unique<Consumer>(m_logs);
      consumer->Init();
      consumer->device.setVideoRenderObserver([](const std::string&) { return true; });
      consumer->device.setVideoFrameObserver(consumer->OnPicture());
      bool undetermined = false;
      ASSERT_TRUE(consumer->device.startVideoCapture("front", undetermined));
      ASSERT_TRUE(consumer->device.startRecordingCapture(undetermined, this));
    }
    ASSERT_FALSE(consumers[0]->pictures.Take(1).empty());
    // Each consumer still alive gets two changes per step, one for the camera and one for the
    // speaker. Those already destroyed are null and skipped, so after the last one has left
    // nothing is checked.
    const auto expectTwoChanges = [&] {
      for (const auto& consumer : consumers) {
        if (!consumer) continue;
        EXPECT_EQ(consumer->changes.Take(2).size(), 2);
        EXPECT_TRUE(consumer->device.setVideoDevice("front"));
      }
    };

    for (const int leaving : order) {
      m_cameras.Plug({.id = "side"});
      m_sound.AddSpeaker("display");
      EXPECT_TRUE(consumers[leaving]->device.setVideoDevice("side"));
      // Destroyed right after a selection and without taking its own two changes, so these may
      // still be on their way to it.
      consumers[leaving].reset();
      expectTwoChanges();
      // Restores the devices, so that each step starts from the same machine and the others see
      // two more changes.
      m_cameras.Unplug("side");
      m_sound.Remove("display");
      expectTwoChanges();
    }
  } while (std::ranges::next_permutation(order).found);
}

}  // namespace
}  // namespace HALVORAN_DEVICE
