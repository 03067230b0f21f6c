/*
 * Checks how the manager stands between a client that captures and the handler that does the
 * capturing. `Client` plays both parts and notes each call as a line of text, so a test compares
 * what the handler was told and which frames reached the observer. Frames take the way back
 * through whatever observers the manager gave the handler at the start.
 */
#include <fmt/core.h>
#include <gtest/gtest.h>

#include <utility>

#include "libs/halvoran-capturecard/src/CaptureCardManager.h"

namespace HALVORAN_CAPTURECARD {
namespace {

using Lines = std::vector<std::string>;

/// A client: the handler that it offers and the observers that it captures with. It notes every call.
class Client : public ICaptureCardHandler, public IVideoFrameObserver, public IAudioFrameObserver {
 public:
  StatusCode SetVideoProfile(unsigned width, unsigned height, unsigned fps) override {
    return Note(fmt::format("video {} {} {}", width, height, fps));
  }
  StatusCode SetAudioProfile(unsigned sampleRate, unsigned bitsPerSample, unsigned channels) override {
    return Note(fmt::format("audio {} {} {}", sampleRate, bitsPerSample, channels));
  }
  StatusCode StartCapture(const char* cardId, IVideoFrameObserver* video, IAudioFrameObserver* audio,
                          bool withAudio) override {
    // Kept as given, so that `Deliver` sends frames the way a real handler would.
    m_video = video;
    m_audio = audio;
    Note(fmt::format("start {} {}", cardId, withAudio));
    // The card id "unknown" stands for a handler that refuses. The id must not be null here, since
    // a `string_view` cannot be built from null; the manager has to turn such an id down itself.
    return std::string_view(cardId) == "unknown" ? StatusCode::FAILED : StatusCode::SUCCESS;
  }
  StatusCode StopCapture() override { return Note("stop"); }

  bool OnVideoFrame(const void* data, int width, int height, unsigned long long timestamp) override {
    Note(fmt::format("{} {} {} {}", static_cast<const char*>(data), width, height, timestamp));
    return true;
  }
  bool OnAudioFrame(const void* data, unsigned sampleRate, unsigned bitsPerSample,
                    unsigned channels) override {
    Note(fmt::format("{} {} {} {}", static_cast<const char*>(data), sampleRate, bitsPerSample, channels));
    return true;
  }

  /// As the handler, delivers one picture and one block of sound.
  void Deliver() {
    // Neither pointer is checked: the manager has to pass observers that can be called even when
    // the client gave none for sound.
    m_video->OnVideoFrame("picture", 4, 2, 7);
    m_audio->OnAudioFrame("sound", 48000, 16, 2);
  }

  // Empties the record, so each expectation covers only the calls since the last one.
  Lines TakeCalls() { return std::exchange(m_calls, {}); }

 private:
  StatusCode Note(std::string call) {
    m_calls.push_back(std::move(call));
    return StatusCode::SUCCESS;
  }

  Lines m_calls;
  IVideoFrameObserver* m_video = nullptr;
  IAudioFrameObserver* m_audio = nullptr;
};

class CardCaptureTest : public testing::Test {
 protected:
  /// Starts a capture through `handler` that delivers to `observer`, and forgets the calls so far.
  void Capture(Client& handler, Client& observer) {
    m_manager.Init(&handler);
    ASSERT_EQ(m_manager.StartCapture("card", &observer, &observer), StatusCode::SUCCESS);
    // Only the last call is compared, because the handler is given the profiles before the start.
    ASSERT_EQ(handler.TakeCalls().back(), "start card true");
  }

  Client m_a;
  Client m_b;
  // Destroyed before the clients, which matters when a test ends with a capture still running.
  CaptureCardManager m_manager;
};

TEST_F(CardCaptureTest, DrivesTheHandlerAndPassesItsFramesOn) {
  m_manager.Init(&m_a);
  m_manager.SetVideoCaptureProfile(1280, 720, 15);
  m_manager.SetAudioCaptureProfile(44100, 16, 1);
  EXPECT_EQ(m_manager.StartCapture("card", &m_b, &m_b), StatusCode::SUCCESS);
  // A start during a capture reports success but does not reach the handler: "other" is missing
  // from the calls below.
  EXPECT_EQ(m_manager.StartCapture("other", &m_b, &m_b), StatusCode::SUCCESS);
  m_a.Deliver();
  m_manager.SetVideoCaptureProfile(640, 360, 5);
  m_manager.StopCapture();
  m_manager.StopCapture();
  // Profiles set before the start reach the handler once, with the start; the one set during the
  // capture goes through at once. The second stop is not passed on.
  EXPECT_EQ(m_a.TakeCalls(),
            (Lines{"video 1280 720 15", "audio 44100 16 1", "start card true", "video 640 360 5", "stop"}));
  EXPECT_EQ(m_b.TakeCalls(), (Lines{"picture 4 2 7", "sound 48000 16 2"}));

  m_manager.StartCapture("card", &m_b, nullptr);
  m_a.Deliver();
  // The manager remembers the profiles: the new start repeats 640 360 5 and 44100 16 1 without
  // their being set again.
  EXPECT_EQ(m_a.TakeCalls(), (Lines{"video 640 360 5", "audio 44100 16 1", "start card false"}));
  EXPECT_EQ(m_b.TakeCalls(), Lines{"picture 4 2 7"});
}

TEST_F(CardCaptureTest, AFailedStartIsReportedAndLeavesNothingBehind) {
  EXPECT_EQ(m_manager.StartCapture("card", &m_b, &m_b), StatusCode::FAILED) << "before Init";
  m_manager.Init(&m_a);
  for (const char* cardId : {"unknown", "", static_cast<const char*>(nullptr)}) {
    EXPECT_EQ(m_manager.StartCapture(cardId, &m_b, &m_b), StatusCode::FAILED);
  }
  Capture(m_a, m_b);

  // A refused start must leave the running capture alone, so both frames still arrive.
  EXPECT_EQ(m_manager.StartCapture("", nullptr, nullptr), StatusCode::FAILED);
  m_a.Deliver();
  EXPECT_EQ(m_b.TakeCalls().size(), 2U);
}

TEST_F(CardCaptureTest, ACaptureKeepsItsHandlerAndEndsWhenThatIsRemoved) {
  Capture(m_a, m_a);
  // A new handler takes over only from the next start; until then the capture stays with `m_a`,
  // which is why removing `m_a` stops it.
  m_manager.Init(&m_b);
  m_manager.RemoveHandler(&m_a);
  EXPECT_EQ(m_a.TakeCalls(), Lines{"stop"});

  EXPECT_EQ(m_manager.StartCapture("card", &m_b, nullptr), StatusCode::SUCCESS);
  // `m_a` is no longer in use, so removing it again must not stop the capture that runs on `m_b`.
  m_manager.RemoveHandler(&m_a);
  EXPECT_EQ(m_b.TakeCalls().back(), "start card false");

  m_manager.RemoveHandler(&m_b);
  EXPECT_EQ(m_manager.StartCapture("card", &m_b, nullptr), StatusCode::FAILED);
  EXPECT_EQ(m_b.TakeCalls(), Lines{"stop"});
}

TEST_F(CardCaptureTest, ACaptureEndsWithItsObserversOrWithTheAdapters) {
  Capture(m_a, m_b);
  // Observers that do not belong to the capture end nothing.
  m_manager.RemoveFrameObservers(&m_a, &m_a);
  EXPECT_EQ(m_a.TakeCalls(), Lines{});
  m_manager.RemoveFrameObservers(&m_b, &m_b);
  EXPECT_EQ(m_a.TakeCalls(), Lines{"stop"});

  Capture(m_a, m_b);
  m_manager.Uninit();
  EXPECT_EQ(m_a.TakeCalls(), Lines{"stop"});
  // After `Uninit` the manager can be initialised and capture again.
  Capture(m_a, m_b);
}

}  // namespace
}  // namespace HALVORAN_CAPTURECARD
