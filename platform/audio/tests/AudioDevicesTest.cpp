/*
 * Runs a device manager against a real sound server that the tests freeze, kill and restart, and
 * checks what callers and observers are told. The fixture provides m_server and m_manager, with
 * the speakers "speaker" and "room" and one microphone to begin with. Changes reach the Observer
 * from the manager and are kept as lines of text, which a test takes in order. The time-out tests
 * compare durations measured in the same run, so they do not depend on the length of the wait.
 */
#include <netinet/in.h>

#include <cstdlib>
#include <thread>

#include "platform/audio/include/AudioObserverBinding.h"
#include "platform/audio/include/IAudioDeviceUtils.h"
#include "platform/audio/tests/AudioTest.h"
#include "tests/support/Inbox.h"
#include "tests/support/WaitFor.h"

namespace HALVORAN_AUDIO {
namespace {

using Lines = std::vector<std::string>;

/// Hears about speakers and volumes; the device object's tests follow both kinds of list.
struct Observer : IAudioDeviceObserver {
  void OnPlayoutDeviceAdded(const AudioDevice* a, int m, const AudioDevice* b, int n, const AudioDevice* c,
                            int o) override {
    lines.Add(support::DescribeChange("added", a, m, b, n, c, o));
  }
  void OnPlayoutDeviceRemoved(const AudioDevice* a, int m, const AudioDevice* b, int n, const AudioDevice* c,
                              int o) override {
    lines.Add(support::DescribeChange("removed", a, m, b, n, c, o));
  }
  void OnAudioDefaultOutputDeviceChange(const AudioDevice& previous, const AudioDevice& current) override {
    lines.Add(fmt::format("default '{}' -> '{}'", previous.id, current.id));
  }
  void OnPlayoutVolumeChanged(int volume) override { lines.Add(fmt::format("volume {}", volume)); }

  support::Inbox<std::string> lines;
};

class AudioDevices : public AudioTest {
 protected:
  // A test may leave m_observer bound. It goes before the base's members do, so the manager has to
  // be gone first or it could call an observer that no longer exists.
  ~AudioDevices() override { m_manager.reset(); }

  std::string CurrentSpeaker() {
    AudioDevice device;
    m_manager->GetCurrentPlayoutDevice(&device);
    return device.id;
  }

  int Volume() {
    // Outside the range 0 to 100, so that a value nobody filled in cannot pass for a volume.
    int volume = -1;
    m_manager->GetPlayoutVolume(&volume);
    return volume;
  }

  Observer m_observer;
};

TEST_F(AudioDevices, ListsSpeakersAndMicrophonesButNoMonitorsAndNoMoreThanFit) {
  EXPECT_EQ(Speakers(), "[speaker room]");
  EXPECT_EQ(Microphones(), "[microphone]");
  // m_found belongs to the latest listing, here that of the microphones.
  EXPECT_EQ(m_found, 1);

  // With two speakers there already, sN is the Nth. A list that ends in s16 therefore holds
  // sixteen, and s17 is the first one left out.
  for (int i = 3; i <= kMaxDeviceNumber + 2; ++i) m_server.AddSpeaker(fmt::format("s{}", i));
  EXPECT_TRUE(Speakers().ends_with(" s15 s16]")) << Speakers();
  EXPECT_EQ(m_found, kMaxDeviceNumber + 2) << "the number found, beyond those that fit";
  // A speaker that did not fit in the list can still be selected by its id.
  EXPECT_EQ(m_manager->SetPlayoutDevice("s17", false), kAudioSuccess);
}

TEST_F(AudioDevices, TheCurrentDeviceIsTheSelectedOneWhileItIsPresentAndOtherwiseTheDefault) {
  m_server.AddSpeaker("headphones");
  EXPECT_EQ(CurrentSpeaker(), "speaker");
  m_server.SetDefaultSpeaker("room");
  EXPECT_EQ(CurrentSpeaker(), "room");

  // The microphone exists but records. The last two are forms that the server itself would
  // resolve, a default's alias and an index, so they must be turned down before they reach it.
  for (const char* wrong : {"", "nothing", "microphone", "@DEFAULT_SINK@", "0"}) {
    EXPECT_EQ(m_manager->SetPlayoutDevice(wrong, true), kAudioDeviceNotExist) << wrong;
  }
  EXPECT_EQ(m_manager->SetPlayoutDevice("headphones", false), kAudioSuccess);
  EXPECT_EQ(CurrentSpeaker(), "headphones");
  EXPECT_EQ(m_server.DefaultSpeaker(), "room");

  // The selection outlasts the device: the default stands in while the headphones are away, and
  // they are current again on return. Only Uninit forgets them.
  m_server.Remove("headphones");
  EXPECT_EQ(CurrentSpeaker(), "room");
  m_server.AddSpeaker("headphones");
  EXPECT_EQ(CurrentSpeaker(), "headphones");
  m_manager->Uninit();
  EXPECT_EQ(CurrentSpeaker(), "room");

  // With true the selection also becomes the server's default; with false, above, the default
  // stayed "room".
  EXPECT_EQ(m_manager->SetPlayoutDevice("speaker", true), kAudioSuccess);
  EXPECT_EQ(m_server.DefaultSpeaker(), "speaker");
}

TEST_F(AudioDevices, TheVirtualOutputIsListedBothWaysButCurrentOnlyWhenSelected) {
  m_server.SetDefaultSpeaker("room");
  // Without the real microphone the virtual one is all that is left to record from, and it must
  // still not become current by itself.
  m_server.Remove("microphone");
  ASSERT_EQ(CurrentSpeaker(), "room");
  LoadVirtualOutput();
  EXPECT_EQ(Speakers(), "[speaker room HalvoranAudioDevice_UID]");
  EXPECT_EQ(Microphones(), "[HalvoranAudioDevice_UID]");

  const AudioDeviceUtilsPtr utils(CreateHalvoranAudioDeviceUtilsMac(nullptr, 0));
  ASSERT_EQ(utils->SetSystemDefaultOutputDevice(kVirtualOutputDeviceId), kAudioSuccess);
  EXPECT_EQ(m_server.DefaultSpeaker(), kVirtualOutputDeviceId);
  // The server's default is now the virtual output, yet the current speaker remains a real one.
  EXPECT_EQ(CurrentSpeaker(), "room");

  AudioDevice microphone;
  EXPECT_EQ(m_manager->GetCurrentRecordingDevice(&microphone), kAudioDeviceNotExist);
  ASSERT_EQ(m_manager->SetRecordingDevice(kVirtualOutputDeviceId, false), kAudioSuccess);
  ASSERT_EQ(m_manager->GetCurrentRecordingDevice(&microphone), kAudioSuccess);
  EXPECT_EQ(microphone.transportType, TransportType::kVirtual);
}

TEST_F(AudioDevices, EveryVolumeIsReadBackAsSetAndKeepsTheBalance) {
  // Every step is tried because rounding can lose one. On the server's scale, where 65536 is 100%,
  // 33% is 21626.88; cutting that to 21626 and cutting again on the way back would give 32.
  for (int volume = 0; volume <= 100; ++volume) {
    ASSERT_EQ(m_manager->SetPlayoutVolume(volume), kAudioSuccess);
    ASSERT_EQ(Volume(), volume);
  }
  EXPECT_EQ(m_manager->SetPlayoutVolume(-1), kAudioFailed);
  EXPECT_EQ(m_manager->SetPlayoutVolume(101), kAudioFailed);

  // The louder channel is the volume, and above 100% it reads as 100. Setting 40 brings that
  // channel to 40% and keeps the other at half of it, 20%.
  m_server.Send("pactl set-sink-volume speaker 150% 75%");
  EXPECT_EQ(Volume(), 100);
  m_manager->SetPlayoutVolume(40);
  const std::string channels = m_server.Send("pactl get-sink-volume speaker");
  EXPECT_LT(channels.find(" 40%"), channels.find(" 20%")) << channels;
  // A missing " 20%" would give npos, which is greater than any position and would satisfy the
  // comparison above.
  EXPECT_NE(channels.find(" 20%"), std::string::npos) << channels;
}

TEST_F(AudioDevices, ADeadServersDevicesAreRemovedAndReturnWithIt) {
  ASSERT_EQ(m_manager->BindAudioDeviceObserver(&m_observer), kAudioSuccess);
  m_server.Send("kill");
  EXPECT_EQ(m_observer.lines.Take(2),
            (Lines{"removed [speaker room]: [speaker room] -> []", "default 'speaker' -> ''"}));
  EXPECT_EQ(Speakers(), "[]");
  EXPECT_EQ(m_manager->SetPlayoutVolume(50), kAudioDeviceNotExist);
  AuthorizationStatus status{};
  EXPECT_EQ(m_manager->RecordingAuthorizedStatus(&status), kAudioFailed);

  m_server.Send("restart");
  EXPECT_EQ(m_observer.lines.Take(2),
            (Lines{"added [speaker room]: [] -> [speaker room]", "default '' -> 'speaker'"}));
  // The room is not the current speaker, so its change must go unreported. It is made first, so a
  // line about it would arrive ahead of "volume 30".
  m_server.Send("pactl set-sink-volume room 10%");
  m_server.Send("pactl set-sink-volume speaker 30%");
  EXPECT_EQ(m_observer.lines.Take(1), Lines{"volume 30"});

  ASSERT_EQ(Volume(), 30);
  // No observer line is awaited here, so the call itself has to notice that its old connection is
  // gone. The restarted server is back at 100.
  m_server.Send("restart");
  EXPECT_EQ(Volume(), 100) << "the first call after a restart that nobody watched";
}

TEST_F(AudioDevices, AServerThatDoesNotAnswerCostsOneTimeOutAndIsUsedAgainOnceItAnswers) {
  ASSERT_EQ(Speakers(), "[speaker room]");
  m_server.Send("freeze");
  const auto start = std::chrono::steady_clock::now();
  // This question spends the time-out and fails. The server was never slow before, so nothing is
  // remembered and the later listings are empty instead.
  EXPECT_EQ(Speakers(), "failed");
  const auto timeOut = std::chrono::steady_clock::now() - start;

  // Until it answers, it counts as away: no devices, and commands fail, at once.
  int volume = 0;
  EXPECT_EQ(Speakers() + Microphones(), "[][]");
  EXPECT_NE(m_manager->SetPlayoutVolume(5), kAudioSuccess);
  EXPECT_NE(m_manager->GetPlayoutVolume(&volume), kAudioSuccess);
  EXPECT_NE(m_manager->SetRecordingDevice("microphone", true), kAudioSuccess);

  // Nor is another manager of the process, such as a device object that is set up afresh.
  {
    const AudioDeviceManagerPtr other(CreateAudioDeviceManager(nullptr, 0));
    bool recording = true;
    bool playout = true;
    EXPECT_EQ(other->Init(nullptr, &recording, &playout), kAudioSuccess);
    EXPECT_FALSE(recording || playout);
    EXPECT_EQ(other->BindAudioDeviceObserver(&m_observer), kAudioSuccess);
  }
  // The first time-out is included in this span, so everything after it together took less than
  // one more.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 2 * timeOut);

  m_server.Send("thaw");
  // The thaw alone is not enough: the question left with the server has to be answered first, and
  // that takes a moment.
  EXPECT_TRUE(support::WaitFor([&] { return Microphones() == "[microphone]"; }));
  EXPECT_EQ(m_manager->SetPlayoutVolume(5), kAudioSuccess);
}

TEST_F(AudioDevices, AServerThatAnswersSlowlyCostsOneSlowAnswerAndLaterCallsAnswerFromWhatIsKnown) {
  ASSERT_EQ(Speakers(), "[speaker room]");
  // Changed behind the manager's back after the first listing, so that the 30 expected later can
  // only come from the slow answer.
  m_server.Send("pactl set-sink-volume speaker 30%");

  // The server stalls for longer than a prompt answer takes, but less than a time-out.
  m_server.Send("freeze");
  // A thread of its own, because the listing below blocks until the server is thawed.
  std::thread thaw([this] {
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    m_server.Send("thaw");
  });
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(Speakers(), "[speaker room]");
  const auto slow = std::chrono::steady_clock::now() - start;
  // Joined before the next freeze, which a late thaw would otherwise undo.
  thaw.join();

  // It stalls again: every call answers at once, from what the slow answer told.
  m_server.Send("freeze");
  const auto later = std::chrono::steady_clock::now();
  // Twenty-five calls have to fit in the time of one slow answer, about 1.5 s. If each waited its
  // 250 ms they would need over 6 s; only the first may.
  for (int round = 0; round < 5; ++round) {
    EXPECT_EQ(Speakers() + Microphones(), "[speaker room][microphone]");
    EXPECT_EQ(CurrentSpeaker(), "speaker");
    EXPECT_EQ(Volume(), 30);
    EXPECT_NE(m_manager->SetPlayoutVolume(5), kAudioSuccess);
  }
  EXPECT_LT(std::chrono::steady_clock::now() - later, slow);

  // Once it answers promptly again, calls see what it says.
  m_server.Send("thaw");
  m_server.AddSpeaker("new");
  EXPECT_TRUE(support::WaitFor([&] { return Speakers() == "[speaker room new]"; }));
  // Commands go through as soon as the waiting question is answered. The ten seconds of probation
  // shorten the wait but refuse nothing.
  EXPECT_EQ(m_manager->SetPlayoutVolume(5), kAudioSuccess);
  EXPECT_EQ(Volume(), 5);
}

TEST_F(AudioDevices, ObserversAndManagersMayGoInEitherOrder) {
  {
    Observer first;
    // Declared after the observer, so it goes first and unbinds it while the manager lives on.
    const AudioDeviceObserverBinding binding(*m_manager, first);
  }

  AudioDeviceManagerPtr other(CreateAudioDeviceManager(nullptr, 0));
  Observer second;
  other->BindAudioDeviceObserver(&second);
  m_server.AddSpeaker("new");
  EXPECT_EQ(second.lines.Take(1), Lines{"added [new]: [speaker room] -> [speaker room new]"});
  // The other order: the manager goes while its observer is still bound. Left to the end of the
  // scope, second would go first, being declared later.
  other.reset();
}

/// A port that nothing listens on, and that stays ours because the socket is bound to it.
int ReservePort(const platform::UniqueFd& socket) {
  // On Linux, two sockets that both set this may share a port while neither listens, so the server
  // can still open the port held here.
  const int on = 1;
  setsockopt(socket.Get(), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  // The port is left at zero, so the kernel picks a free one, which getsockname then tells.
  sockaddr_in address{.sin_family = AF_INET, .sin_addr = {htonl(INADDR_LOOPBACK)}};
  socklen_t size = sizeof address;
  EXPECT_EQ(bind(socket.Get(), reinterpret_cast<sockaddr*>(&address), size), 0);
  getsockname(socket.Get(), reinterpret_cast<sockaddr*>(&address), &size);
  return ntohs(address.sin_port);
}

TEST_F(AudioDevices, AServerThatDoesNotAdmitTheUserMeansDenied) {
  AuthorizationStatus status{};
  ASSERT_EQ(m_manager->RecordingAuthorizedStatus(&status), kAudioSuccess);
  EXPECT_EQ(status, AuthorizationStatus::kAuthorized);

  // Its own socket admits the server's user whatever the settings are.
  const platform::UniqueFd socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
  const int port = ReservePort(socket);
  // A TCP connection carries no user id, and with the cookie switched off the server has nothing
  // to admit the user by.
  m_server.Send("pactl load-module module-native-protocol-tcp listen=127.0.0.1 port={} auth-cookie-enabled=0",
                port);
  setenv("PULSE_SERVER", fmt::format("tcp4:127.0.0.1:{}", port).c_str(), true);
  // A new manager, because the old one already has a connection; the variable counts only for one
  // made after it is set.
  m_manager.reset(CreateAudioDeviceManager(nullptr, 0));
  // Being refused is an answer, so the call succeeds with kDenied, whereas with a dead server the
  // call itself fails.
  ASSERT_EQ(m_manager->RecordingAuthorizedStatus(&status), kAudioSuccess);
  EXPECT_EQ(status, AuthorizationStatus::kDenied);
}

}  // namespace
}  // namespace HALVORAN_AUDIO
