#pragma once

#include <gmock/gmock.h>

#include <cstring>
#include <mutex>
#include <set>

#include "libs/halvoran-screencapture/src/ScreenCapture.h"
#include "libs/halvoran-screencapture/src/Types.h"
#include "platform/desktop/include/Displays.h"
#include "tests/support/Files.h"
#include "tests/support/WaitFor.h"
#include "tests/support/desktop/PrivateDesktop.h"

namespace HALVORAN_SCREENCAPTURE {

using namespace support;

inline constexpr Color kBorderGreen = 0x29CCA3;
inline constexpr Color kBackground = 0x336699;

/// Keeps what a share reports.
class Recorder : public ScreenCapture::ShareListener {
 public:
  struct Record {
    std::vector<std::string> events;
    int frameCount = 0;
    Image first;
    Image last;
    std::set<const uint8_t*> addresses;
    /// Frames in which the forbidden colour or the border showed.
    int leaks = 0;
  };

  Record Read() {
    const std::scoped_lock lock(m_mutex);
    return m_record;
  }

  /// Before the share starts.
  void Forbid(Color color) { m_forbidden = color; }

  void OnStart() override { Note("start"); }
  void OnPause(SHARE_PAUSE_CAUSE cause) override { Note("pause " + std::to_string(cause)); }
  void OnResume() override { Note("resume"); }
  void OnStop() override { Note("stop"); }

  void OnFrame(uint64_t, int32_t width, int32_t height, const uint8_t* data) override {
    const Image frame({width, height});
    std::memcpy(frame.Pixels().data, data, Image::ByteCount(frame.GetSize()));
    const bool leaks = CountOf(frame, kBorderGreen) > 0 || (m_forbidden && CountOf(frame, *m_forbidden) > 0);
    const std::scoped_lock lock(m_mutex);
    if (m_record.frameCount++ == 0) m_record.first = frame;
    m_record.last = frame;
    m_record.addresses.insert(data);
    m_record.leaks += leaks;
  }

 private:
  void Note(const std::string& event) {
    const std::scoped_lock lock(m_mutex);
    // A share reports its end at every tick until it is stopped.
    if (event != "stop" || m_record.events.empty() || m_record.events.back() != event) {
      m_record.events.push_back(event);
    }
  }

  std::optional<Color> m_forbidden;
  std::mutex m_mutex;
  Record m_record;
};

/// An initialised capture module on an 800 × 600 desktop, with the test as its main thread.
class ShareFixture : public testing::Test {
 protected:
  ShareFixture() {
    desktop.Send("background {:06x}", kBackground);
    MovePointer({799, 599});
    capture.Initialize(logs.Path().c_str(), 0);
    capture.SetCaptureFPS(30);
  }

  bool ShareDesktop(DisplayId id = platform::desktop::MainDisplay().id) {
    return capture.ShareDesktop(static_cast<int>(id), &recorder);
  }
  bool ShareWindow(const TestWindow& window) {
    return capture.ShareWindow(static_cast<int>(window.Id()), &recorder);
  }

  [[nodiscard]] bool TickUntil(const std::function<bool()>& condition,
                               std::chrono::milliseconds patience = kPatience) {
    return WaitFor(
        [&] {
          capture.Tick();
          return condition();
        },
        patience);
  }

  [[nodiscard]] bool Reports(const std::string& event) {
    return TickUntil([&] { return recorder.Read().events.back() == event; });
  }

  /// Whether the newest frame comes to have exactly these bounds around its pixels of that colour.
  [[nodiscard]] bool FrameShows(Color color, const Rect& bounds) {
    return TickUntil([&] {
      const Image frame = recorder.Read().last;
      return frame && BoundsOf(frame, color) == bounds;
    });
  }

  /// Whether the screen comes to show a whole border, four pixels thick, along the inside of `frame`.
  [[nodiscard]] bool BorderIsAt(const Rect& frame) {
    return TickUntil([&] {
      const Image screen = desktop.Screenshot();
      return BoundsOf(screen, kBorderGreen) == frame &&
             CountOf(screen, kBorderGreen) == frame.GetSize().Area() - frame.Grown(-4).GetSize().Area();
    });
  }

  /// By default a frame whose capture began after this call.
  Image NextFrame(int count = 2) {
    const int wanted = recorder.Read().frameCount + count;
    EXPECT_TRUE(TickUntil([&] { return recorder.Read().frameCount >= wanted; }));
    return recorder.Read().last;
  }

  bool Logged(std::string_view text) const { return ReadLogs(logs.Path()).find(text) != std::string::npos; }

  static void MovePointer(platform::Point to) {
    support::Run({"xdotool", "mousemove", std::to_string(to.x), std::to_string(to.y)});
  }

  [[nodiscard]] static bool ClickReaches(TestWindow& window, platform::Point at) {
    MovePointer(at);
    support::Run({"xdotool", "click", "1"});
    return WaitFor([&] { return window.Send("events").find("button-down") != std::string::npos; });
  }

  static Rect FrameOf(const TestWindow& window) {
    return platform::desktop::DescribeWindow(window.Id()).value().bounds;
  }

  PrivateDesktop desktop;
  TempDir logs;
  Recorder recorder;
  ScreenCapture capture;
};

}  // namespace HALVORAN_SCREENCAPTURE
