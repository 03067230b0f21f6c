// A desktop share draws and converts only what has changed. Each frame that it hands on must still be what
// composing the whole desktop at that moment yields, in its pixels and in I420.

#include <atomic>
#include <map>
#include <random>

#include "libs/halvoran-screencapture/src/BufferYUV.h"
#include "libs/halvoran-screencapture/src/IgnoreWindowManager.h"
#include "libs/halvoran-screencapture/src/MouseCursorComposer.h"
#include "libs/halvoran-screencapture/tests/ShareFixture.h"
#include "platform/desktop/include/Images.h"

namespace HALVORAN_SCREENCAPTURE {
namespace {

namespace desktop = platform::desktop;

constexpr Rect kScreen{0, 0, 800, 600};
/// The ignored window keeps to the left, and the windows that come and go keep to the right of it, since a
/// window that appears under an ignored one is held back for a moment: a whole composition made by another
/// capturer would hold it back at another moment.
constexpr Rect kLeftPart{0, 0, 420, 600};
constexpr Rect kRightPart{440, 0, 360, 600};
constexpr std::array kColors{0x00FF00u, 0x0000FFu, 0xFFFF00u, 0x808080u, 0xFFFFFFu, 0x00FFFFu, 0x102030u};

bool SamePlanes(const BufferYUV& a, const BufferYUV& b) {
  const auto same = [&](const uint8_t* x, const uint8_t* y, int stride, int rows) {
    return std::equal(x, x + static_cast<ptrdiff_t>(stride) * rows, y);
  };
  return a.GetWidth() == b.GetWidth() && a.GetHeight() == b.GetHeight() &&
         same(a.GetBufferY(), b.GetBufferY(), a.GetStrideY(), a.GetHeight()) &&
         same(a.GetBufferU(), b.GetBufferU(), a.GetStrideU(), a.GetHeight() / 2) &&
         same(a.GetBufferV(), b.GetBufferV(), a.GetStrideV(), a.GetHeight() / 2);
}

/// What a share would show if it drew everything anew: all that is not ignored, scaled, with the cursor.
Image ComposeWhole(desktop::DesktopCapturer& capturer, Size frameSize) {
  const auto windows = desktop::ListOnScreenWindows().value_or(std::vector<WindowDescription>());
  std::vector<WindowId> shown;
  for (const WindowDescription& window : windows) {
    if (!IgnoreWindowManager::GetInstance().IsWindowIgnoredWhenDesktopCapture(window)) {
      shown.push_back(window.id);
    }
  }
  capturer.Overdrawn(kScreen);
  const Image image = capturer.Capture(kScreen, windows, shown);
  CGImageFrameVImage frame;
  if (!frame.InitWithCGImage(image, frameSize) || !MouseCursorComposer::ComposeCursor(frame, kScreen)) {
    return {};
  }
  const Image copy(frameSize);
  std::memcpy(copy.Pixels().data, frame.GetData(), Image::ByteCount(frameSize));
  return copy;
}

bool SamePixels(const Image& a, const Image& b) {
  return a && b && a.GetSize() == b.GetSize() &&
         std::equal(a.Pixels().data, a.Pixels().data + Image::ByteCount(a.GetSize()), b.Pixels().data);
}

/// Checks each frame against a whole composition of the same moment, then changes the desktop at random and
/// waits until the server has seen it, all before the next tick. It runs on the capture thread.
class Checker : public ScreenCapture::ShareListener {
 public:
  struct Result {
    int frames = 0;
    int wrongPixels = 0;  ///< Frames that differ from the whole composition.
    int wrongPlanes = 0;  ///< Frames whose converted changes differ from converting them whole.
    int leaks = 0;
  };

  /// Windows that are `drawn` into, windows that are `coming` and going, each at its place, and the secret
  /// one.
  Checker(Size frameSize, std::vector<TestWindow*> drawn, std::map<TestWindow*, Rect> coming,
          TestWindow& secret)
      : m_frameSize(frameSize), m_drawn(std::move(drawn)), m_places(std::move(coming)), m_secret(secret) {
    for (const auto& [window, place] : m_places) m_coming.push_back(window);
  }

  Result Read() {
    const std::scoped_lock lock(m_mutex);
    return m_result;
  }

  void OnStart() override {}
  void OnPause(SHARE_PAUSE_CAUSE) override {}
  void OnResume() override {}
  void OnStop() override {}
  void OnFrame(uint64_t, int32_t, int32_t, const uint8_t*) override { ADD_FAILURE() << "changes untold"; }

  void OnChangedFrame(uint64_t, int32_t width, int32_t height, const uint8_t* data,
                      std::span<const Rect> changed) override {
    const Image frame({width, height});
    std::memcpy(frame.Pixels().data, data, Image::ByteCount(frame.GetSize()));
    const Image whole = ComposeWhole(m_whole, m_frameSize);
    m_changes.TranslateARGB(width, height, data, changed);
    BufferYUV converted;
    converted.TranslateARGB(width, height, data);
    {
      const std::scoped_lock lock(m_mutex);
      ++m_result.frames;
      m_result.wrongPixels += !SamePixels(frame, whole);
      m_result.wrongPlanes += !SamePlanes(m_changes, converted);
      m_result.leaks += CountOf(frame, kRed) > 0;
    }
    ChangeSomething();
  }

 private:
  void ChangeSomething() {
    const auto pick = [&](int from, int to) { return std::uniform_int_distribution(from, to)(m_random); };
    const auto color = [&] { return kColors[pick(0, kColors.size() - 1)]; };
    const auto place = [&](const Rect& part, Size size) {
      return Rect{part.x + pick(0, part.width - size.width), part.y + pick(0, part.height - size.height),
                  size.width, size.height};
    };
    TestWindow& drawn = *m_drawn[pick(0, m_drawn.size() - 1)];
    TestWindow& coming = *m_coming[pick(0, m_coming.size() - 1)];
    switch (pick(0, 7)) {
      case 0: drawn.Send("color {:06x}", color()); break;
      case 1: {
        const Rect patch = place({0, 0, 200, 150}, {pick(1, 120), pick(1, 90)});
        drawn.Send("patch {} {} {} {} {:06x}", patch.x, patch.y, patch.width, patch.height, color());
        break;
      }
      case 2: {
        // Mostly a short way, so that much of what it shows stays where it was.
        Rect& at = m_places[&coming];
        at = pick(0, 3) == 0 ? place(kRightPart, at.GetSize())
                             : place(at.Grown(20).Intersection(kRightPart), at.GetSize());
        coming.SetGeometry(at);
        break;
      }
      case 3: coming.Send("hide"); break;
      case 4: coming.Send("show"); break;
      case 5: coming.Send("raise"); break;
      case 6:
        m_secret.SetGeometry(place(kLeftPart, {150, 120}));
        if (pick(0, 1) == 0) m_secret.Send("raise");
        break;
      default: {
        const Rect to = place(kScreen, {1, 1});
        support::Run({"xdotool", "mousemove", std::to_string(to.x), std::to_string(to.y)});
      }
    }
  }

  const Size m_frameSize;
  const std::vector<TestWindow*> m_drawn;
  std::map<TestWindow*, Rect> m_places;
  std::vector<TestWindow*> m_coming;
  TestWindow& m_secret;
  std::mt19937 m_random{20261229};
  desktop::DesktopCapturer m_whole;
  BufferYUV m_changes;
  std::mutex m_mutex;
  Result m_result;
};

class DesktopShareChangesTest : public ShareFixture, public testing::WithParamInterface<Size> {};

TEST_P(DesktopShareChangesTest, HandsOnWhatAWholeCompositionShowsAfterAnyChanges) {
  TestWindow screen(kScreen, kBlue, {"undecorated", "cursor 16 4 ffff00"});
  TestWindow under({40, 200, 200, 150}, kGreen, {"popup"});
  TestWindow secret({100, 250, 150, 120}, kRed, {"popup"});
  TestWindow left({460, 50, 150, 120}, kYellow, {"popup"});
  TestWindow right({600, 300, 150, 120}, 0x808080, {"popup"});
  capture.AddIgnoreWindow({.windowId = secret.Id()});
  capture.SetCaptureFrameResolutionLimit({.maxWidth = static_cast<uint64_t>(GetParam().width),
                                          .maxHeight = static_cast<uint64_t>(GetParam().height)});

  for (TestWindow* window : {&under, &left, &right}) window->Send("patch 30 20 60 40 ff00ff");
  Checker checker(GetParam(), {&screen, &under, &left, &right},
                  {{&left, {460, 50, 150, 120}}, {&right, {600, 300, 150, 120}}}, secret);
  ASSERT_TRUE(capture.ShareDesktop(static_cast<int>(desktop::MainDisplay().id), &checker));
  ASSERT_TRUE(TickUntil([&] { return checker.Read().frames >= 150; }));
  capture.ShareStop();
  const Checker::Result result = checker.Read();
  EXPECT_EQ(result.wrongPixels, 0) << "of " << result.frames << " frames";
  EXPECT_EQ(result.wrongPlanes, 0) << "of " << result.frames << " frames";
  EXPECT_EQ(result.leaks, 0);
}

INSTANTIATE_TEST_SUITE_P(AsCapturedAndScaled, DesktopShareChangesTest,
                         testing::Values(Size{800, 600}, Size{600, 450}, Size{280, 210}));

/// Counts the frames handed on in a row that tell of no change.
class StillnessCounter : public ScreenCapture::ShareListener {
 public:
  void OnStart() override {}
  void OnPause(SHARE_PAUSE_CAUSE) override {}
  void OnResume() override {}
  void OnStop() override {}
  void OnFrame(uint64_t, int32_t, int32_t, const uint8_t*) override { ADD_FAILURE() << "changes untold"; }
  void OnChangedFrame(uint64_t, int32_t, int32_t, const uint8_t*, std::span<const Rect> changed) override {
    unchangedInARow = changed.empty() ? unchangedInARow + 1 : 0;
  }

  std::atomic<int> unchangedInARow = 0;
};

using DesktopShareStillTest = ShareFixture;

// More than a second of frames, with the pointer and the background in them.
TEST_F(DesktopShareStillTest, HandsOnAStillScreenWithNoChange) {
  TestWindow window({100, 100, 300, 200}, kRed, {"cursor 16 4 ffff00"});
  MovePointer({200, 200});
  StillnessCounter counter;
  ASSERT_TRUE(capture.ShareDesktop(static_cast<int>(desktop::MainDisplay().id), &counter));
  EXPECT_TRUE(TickUntil([&] { return counter.unchangedInARow >= 45; }));
}

using DesktopShareCrowdTest = ShareFixture;

/// A second, or as much longer as a sanitizer makes each step of the share: ThreadSanitizer has taken 20 s on
/// a loaded machine, AddressSanitizer well under 3.
#if defined(__SANITIZE_THREAD__)
constexpr std::chrono::milliseconds kOneSecond(60'000);
#elif defined(__SANITIZE_ADDRESS__)
constexpr std::chrono::milliseconds kOneSecond(5'000);
#else
constexpr std::chrono::milliseconds kOneSecond(1'000);
#endif

TEST_F(DesktopShareCrowdTest, KeepsUpWithAStillScreenOfThousandsOfWindows) {
  TestWindow screen(kScreen, kBlue, {"undecorated"});
  ASSERT_TRUE(ShareDesktop());
  NextFrame();
  // More than the screen has room for, so that the later ones lie over the earlier ones.
  screen.Send("crowd 4000 6 {:06x}", kGreen);
  screen.Send("crowd 4000 6 {:06x}", kYellow);
  desktop::DesktopCapturer whole;
  const Image expected = ComposeWhole(whole, kScreen.GetSize());

  ASSERT_TRUE(expected);

  EXPECT_TRUE(TickUntil([&] { return SamePixels(recorder.Read().last, expected); }, kOneSecond))
      << "the newest frame is not yet what the screen shows";
}

}  // namespace
}  // namespace HALVORAN_SCREENCAPTURE
