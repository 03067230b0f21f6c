/*
 * Runs the capturer against a private sound server, with a client that really records the virtual
 * device and plays the sound on to the output that it is told to use. The client notes each
 * handler call and sink notice in one inbox, so the tests can compare their order as well as the
 * server's default speaker and the tones heard. `Prepare` has to come before `Start`, as it makes
 * the client and hands it over as the handler. A start may go on in the main queue, so the tests
 * run the loop until the client has been called.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <thread>

#include "libs/halvoran-audiocapturer/src/AudioCapturer.h"
#include "libs/halvoran-device/src/HalvoranDevice.h"
#include "platform/audio/include/AudioPlugin.h"
#include "tests/support/sound/PrivateSoundServer.h"
#include "tests/support/sound/RecordedSound.h"

namespace HALVORAN_AUDIOCAPTURER {
namespace {

using Lines = std::vector<std::string>;
using support::RunLoopUntil;

const std::string kVirtual = HALVORAN_AUDIO::kVirtualOutputDeviceId;

// The devices and the profile have to be set before the start, and the sink's notice comes last.
// The profile is the capturer's default of 48000 Hz, two bytes and two channels, so this fits only
// where no test has set another.
Lines StartCalls(const std::string& playback) {
  return {"playback " + playback, "capture " + kVirtual, "profile 48000 2 2", "start", "started"};
}

/// What a screen share does: records the device that it is told to, and plays that sound on the other one.
class Client final : public IAudioCaptureHandler, public AudioCapturerSink {
 public:
  explicit Client(const std::string& logDir) : m_device(logDir, 0) {}

  void SetAudioCaptureDevice(const char* uid) override {
    calls.Add(std::string("capture ") + uid);
    EXPECT_TRUE(m_device.setRecordingDevice(uid, false));
  }
  void SetAudioPlaybackDevice(const char* uid) override {
    calls.Add(std::string("playback ") + uid);
    EXPECT_TRUE(m_device.setPlayoutDevice(uid, false));
  }
  void SetAudioCaptureProfile(SamplingRate rate, BytesPerSample bytes, Channels channels) override {
    calls.Add(fmt::format("profile {} {} {}", fmt::underlying(rate), fmt::underlying(bytes),
                          fmt::underlying(channels)));
  }
  void StartAudioCapture(const DataCallback& deliver) override {
    calls.Add("start");
    // The block is delivered before the lock is taken, so a slow sink does not hold up `play`.
    // Samples are interleaved stereo: 480 frames are 960 values in the queue.
    const auto record = [this, deliver](const void* data, size_t frames) {
      deliver(data, 48000, frames, 2, 2);
      const auto* samples = static_cast<const int16_t*>(data);
      const std::scoped_lock lock(m_mutex);
      m_loop.insert(m_loop.end(), samples, samples + frames * 2);
      return 0;
    };
    const auto play = [this](void* buffer, size_t frames) {
      const std::scoped_lock lock(m_mutex);
      // A request is met in full or not at all. With 900 samples queued, one for 480 frames needs
      // 960, so it gets 0 and the samples stay for a later call.
      if (m_loop.size() < frames * 2) return 0;
      std::copy_n(m_loop.begin(), frames * 2, static_cast<int16_t*>(buffer));
      m_loop.erase(m_loop.begin(), m_loop.begin() + frames * 2);
      return static_cast<int>(frames);
    };
    m_device.setAudioFrameObserver({}, record, play);
    bool undetermined = false;
    EXPECT_TRUE(m_device.startRecordingCapture(undetermined, this));
    EXPECT_TRUE(m_device.startPlayoutCapture(undetermined, {0, 48000, 2}, this));
  }
  void StopAudioCapture() override {
    calls.Add("stop");
    m_device.stopRecordingCapture(this);
    m_device.stopPlayoutCapture(this);
  }

  void OnAudioCapturerStart() override {
    calls.Add("started");
    if (onNotice) onNotice();
  }
  void OnAudioCapturerStop() override {
    calls.Add("stopped");
    if (onNotice) onNotice();
  }
  void OnAudioCapturerData(const void* data, unsigned sampleRate, unsigned frames, unsigned bytesPerSample,
                           unsigned channels) override {
    // 480 frames at 48000 a second are a block of 10 ms.
    EXPECT_EQ(std::tuple(sampleRate, frames, bytesPerSample, channels), std::tuple(48000U, 480U, 2U, 2U));
    sound.Add(data, frames);
  }

  support::Inbox<std::string> calls;
  support::RecordedSound sound;
  std::function<void()> onNotice;  ///< After a start's or a stop's notice has been noted.

 private:
  // Guards `m_loop`, which the recording callback fills and the playing callback drains.
  std::mutex m_mutex;
  std::deque<int16_t> m_loop;
  // Last, so that it is destroyed before the queue and the mutex that its callbacks use.
  HALVORAN_DEVICE::HalvoranDevice m_device;
};

class AudioCapturerTest : public testing::Test {
 protected:
  // The body runs before the members go, so the capturer is destroyed while its client and the
  // server still exist. It also runs after tests that have called `Destroy` themselves.
  ~AudioCapturerTest() override { AudioCapturer::Destroy(); }

  void Prepare() {
    m_client.emplace(m_logs.Path());
    m_capturer = AudioCapturer::Create();
    m_capturer->Init(m_logs.Path().c_str(), 0);
    m_capturer->SetAudioCaptureHandler(&*m_client);
  }

  /// What the client is told until the capture runs.
  Lines Start() {
    EXPECT_TRUE(m_capturer->Start(&*m_client));
    EXPECT_TRUE(RunLoopUntil([&] { return m_client->calls.Size() > 0; }));
    return m_client->calls.Take();
  }

  /// How many lines of the log hold both texts.
  long Logged(std::string_view text, std::string_view more = {}) const {
    // The logs are read afresh at each call, and the counts are totals since the test began. The
    // default second text is found in every line, so one text can be counted alone.
    return std::ranges::count_if(support::SplitLines(support::ReadLogs(m_logs.Path())),
                                 [&](const std::string& line) {
                                   return line.find(text) != line.npos && line.find(more) != line.npos;
                                 });
  }

  // First, so that it is there before the client's device and outlives it.
  support::PrivateSoundServer m_server;
  support::TempDir m_logs;
  std::optional<Client> m_client;
  AudioCapturer* m_capturer = nullptr;
};

TEST_F(AudioCapturerTest, AnotherProgramsToneIsCapturedAndStillHeardAndTheOutputIsGivenBack) {
  m_server.PlayTone("default", 440);
  Prepare();
  EXPECT_EQ(AudioCapturer::Create(), m_capturer);

  // The first round installs the device and waits for it, the second finds it, the third loads it again.
  for (int round = 0; round < 3; ++round) {
    // This takes the device away but leaves the installed bundle, so the third round has only to
    // load it.
    if (round == 2) m_server.Remove(kVirtual);
    ASSERT_EQ(Start(), StartCalls("speaker"));
    EXPECT_TRUE(m_capturer->Start(nullptr)) << "which changes nothing";
    EXPECT_EQ(m_server.DefaultSpeaker(), kVirtual);
    // The tone has to arrive twice: at the sink as captured data, and at the real speaker, where
    // the client plays it on.
    EXPECT_TRUE(m_client->sound.WaitForTone(440));
    EXPECT_TRUE(m_server.WaitForTone("speaker", 440));

    // Stopping works from another thread too. The second stop finds nothing running, so the calls
    // hold a single pair of "stop" and "stopped".
    std::jthread([&] { m_capturer->Stop(); }).join();
    m_capturer->Stop();
    EXPECT_EQ(m_client->calls.Take(), (Lines{"stop", "stopped"}));
    EXPECT_EQ(m_server.DefaultSpeaker(), "speaker");
    EXPECT_TRUE(m_server.WaitForTone("speaker", 440));
    // Empties the recording, so that the next round cannot pass on this round's tone.
    m_client->sound.Take();
  }
  // Only the first round installs and only the third loads. The colons matter: without them,
  // "LoadPlugin" would also be found in "InstallAndLoadPlugin".
  EXPECT_EQ(Logged("entry", "::InstallAndLoadPlugin"), 1);
  EXPECT_EQ(Logged("entry", "::LoadPlugin"), 1);
}

TEST_F(AudioCapturerTest, TheSinkIsToldWithNoLockThatItCouldNeed) {
  Prepare();
  Start();
  // As a sink that waits for another thread, which answers by calling the capturer.
  m_client->onNotice = [this] {
    // The notice does not return until the other thread has set the profile, which needs the
    // capturer's lock. Were that lock held during the notice, neither could go on.
    std::async(std::launch::async, [this] {
      m_capturer->SetProfile(SamplingRate::k48000, BytesPerSample::kTwo, Channels::kMono);
    }).wait();
  };
  m_capturer->Stop();
  EXPECT_EQ(m_client->calls.Take(), (Lines{"stop", "stopped", "profile 48000 2 1"}));

  // And one that stops the capture that it is told of, from within the notice.
  m_client->onNotice = [this] {
    m_client->onNotice = nullptr;
    m_capturer->Stop();
  };
  EXPECT_TRUE(m_capturer->Start(&*m_client));
  // Seven lines are four handler calls, "started", "stop" and "stopped". Only the last three are
  // compared, since the profile is mono by now.
  EXPECT_TRUE(RunLoopUntil([&] { return m_client->calls.Size() >= 7; }));
  Lines calls = m_client->calls.Take();
  EXPECT_EQ(Lines(calls.end() - 3, calls.end()), (Lines{"started", "stop", "stopped"}));
  EXPECT_EQ(m_server.DefaultSpeaker(), "speaker");
}

TEST_F(AudioCapturerTest, StoppingLeavesAnOutputThatTheUserChoseAndNeverLeavesNone) {
  Prepare();
  Start();
  m_server.AddSpeaker("headphones");
  // The default is no longer the virtual device when the capture stops, so the restore leaves it
  // alone.
  m_server.SetDefaultSpeaker("headphones");
  m_capturer->Stop();
  EXPECT_EQ(m_server.DefaultSpeaker(), "headphones");

  m_client->calls.Take();
  EXPECT_EQ(Start(), StartCalls("headphones"));
  // The stored output is gone while the virtual device is still the default. Going back to
  // "headphones" fails, and the restore falls back to a real output, "speaker".
  m_server.Remove("headphones");
  m_capturer->Stop();
  EXPECT_EQ(m_server.DefaultSpeaker(), "speaker");
}

TEST_F(AudioCapturerTest, AVirtualDeviceThatWasTheDefaultAlreadyGivesWayToTheOutputThatPlayed) {
  ASSERT_EQ(HALVORAN_AUDIO::InstallPlugin(support::DistDir() / "HalvoranAudioDevice.driver"), std::nullopt);
  ASSERT_EQ(HALVORAN_AUDIO::LoadPlugin("HalvoranAudioDevice.driver"), std::nullopt);
  // A process killed during a capture leaves the system like this. The stored output is then the
  // virtual device itself, so the playback has to go to a real one.
  m_server.SetDefaultSpeaker(kVirtual);
  Prepare();
  EXPECT_EQ(Start(), StartCalls("speaker"));

  // The default is the virtual device, so the tone reaches the speaker only by way of the capture.
  m_server.PlayTone("default", 440);
  EXPECT_TRUE(m_server.WaitForTone("speaker", 440));
  m_server.Send("quiet");
  EXPECT_TRUE(m_server.WaitForNoTone(kVirtual, 440)) << "it would circle for ever";
  m_capturer->Stop();
  EXPECT_EQ(m_server.DefaultSpeaker(), "speaker") << "where the capture played";
}

TEST_F(AudioCapturerTest, AStartThatFailedIsTriedAgain) {
  EXPECT_FALSE(AudioCapturer::Create()->Start(nullptr)) << "no handler";
  Prepare();

  const auto inTheWay = m_server.Home() / ".local";
  // A plain file where the path to the plug-in folder needs a directory makes the install fail.
  support::WriteFile(inTheWay, "");
  EXPECT_FALSE(m_capturer->Start(&*m_client));
  // A start during a capture answers true, so a second false shows that the failure did not leave
  // the capturer as if it ran.
  EXPECT_FALSE(m_capturer->Start(&*m_client));
  EXPECT_EQ(Logged("error msg: the plug-in folder"), 2);
  std::filesystem::remove(inTheWay);

  m_server.Send("kill");
  EXPECT_FALSE(m_capturer->Start(&*m_client));
  EXPECT_FALSE(m_capturer->Start(&*m_client));
  m_server.Send("restart");
  EXPECT_EQ(Start(), StartCalls("speaker"));
}

TEST_F(AudioCapturerTest, ADeviceThatArrivesAfterStopOrDestroyStartsNothing) {
  Prepare();
  // The start is then waiting in the main queue.
  const auto arrived = [&](long times) {
    return support::WaitFor([&] { return Logged("exit", "OnPlayoutDeviceAdded") == times; });
  };
  ASSERT_TRUE(m_capturer->Start(&*m_client));
  ASSERT_TRUE(arrived(1));
  m_capturer->Stop();
  // The queued task does run, but finds the capturer stopped. The handler was never started, so
  // "stopped" comes without a "stop".
  ASSERT_TRUE(RunLoopUntil([&] { return Logged("defer start task called") == 1; }));
  EXPECT_EQ(m_client->calls.Take(), Lines{"stopped"});

  // With the device gone, the next start has to wait for its arrival again, the second in the log.
  m_server.Remove(kVirtual);
  ASSERT_TRUE(m_capturer->Start(&*m_client));
  ASSERT_TRUE(arrived(2));
  AudioCapturer::Destroy();
  // Nothing is left to wait for after the destroy, so the loop is run until its third check, which
  // gives the queued task its chance to run.
  int turns = 0;
  ASSERT_TRUE(RunLoopUntil([&] { return ++turns > 2; }));
  EXPECT_EQ(m_client->calls.Take(), Lines{});
  EXPECT_EQ(m_server.DefaultSpeaker(), "speaker");
}

TEST_F(AudioCapturerTest, DestroyGivesTheOutputBackAndEndsTheData) {
  Prepare();
  Start();
  m_client->sound.Take(1);
  AudioCapturer::Destroy();
  EXPECT_EQ(m_server.DefaultSpeaker(), "speaker");

  // Drops what came before the destroy, so that the count below covers later blocks only.
  m_client->sound.Take();
  // The tone goes straight to the virtual device, because the default is the speaker again. The
  // client was not told to stop, so it still plays the sound on, but the capturer passes none to
  // the sink.
  m_server.PlayTone(kVirtual, 440);
  EXPECT_TRUE(m_server.WaitForTone("speaker", 440)) << "the handler still runs";
  EXPECT_EQ(m_client->sound.Blocks(), 0);
}

TEST_F(AudioCapturerTest, AProcessThatExitsDuringACaptureGivesTheOutputBack) {
  // An output other than the usual "speaker", so that a mere fallback to a real device would not
  // pass.
  m_server.SetDefaultSpeaker("room");
  const auto exitWhileCapturing = [&] {
    Prepare();
    Start();
    const bool capturing = !m_client->sound.Take(1).empty() && m_server.DefaultSpeaker() == kVirtual;
    // `std::exit` does not unwind the stack, so the fixture's destructor is not what gives the
    // output back. The code carries the check out of the child process: 7 if it was capturing, 1
    // if not.
    std::exit(capturing ? 7 : 1);
  };
  EXPECT_EXIT(exitWhileCapturing(), testing::ExitedWithCode(7), "");
  EXPECT_EQ(m_server.DefaultSpeaker(), "room");
}

}  // namespace
}  // namespace HALVORAN_AUDIOCAPTURER
