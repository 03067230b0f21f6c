// A desktop share draws and converts only what has changed. Each frame that it hands on must still be what
// composing the whole desktop at that moment yields, in its pixels and in I420.

#include <atomic>
#include <functional>
#include <map>
#include <random>

#include "libs/halvoran-screencapture/src/BufferYUV.h"
#include "libs/halvoran-screencapture/src/IgnoreWindowManager.h"
#include "libs/halvoran-screencapture/src/MouseCursorComposer.h"
#include "libs/halvoran-screencapture/tests/ShareFixture.h"
#include "platform/base/include/FixedText.h"
#include "platform/desktop/include/Images.h"

namespace HALVORAN_SCREENCAPTURE {
namespace {

namespace desktop = platform::desktop;

constexpr Rect kScreen{0, 0, 800, 600};
/// The ignored window keeps to the left, and the windows that come and go keep to the right of it, since a
/// window that appears under an ignored one is scrubbed there, and its application paints it again at a
/// moment that a whole composition made by another capturer may not share.
constexpr Rect kLeftPart{0, 0, 420, 600};
constexpr Rect kRightPart{440, 0, 360, 600};
constexpr Rect kUnderPlace{40, 200, 200, 150};
constexpr Rect kSecretPlace{100, 250, 150, 120};
constexpr Rect kGlassPlace{460, 50, 150, 120};
constexpr Rect kOtherPlace{600, 300, 150, 120};
constexpr uint32_t kHalfOpaque = 0x80808080;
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

/// The windows on the desktop, at first at their places above.
struct Scene {
  TestWindow& screen;  ///< Beneath all others.
  TestWindow& under;   ///< Partly beneath the secret one.
  TestWindow& secret;  ///< Left out by a rule on its title.
  TestWindow& glass;   ///< Translucent. It comes and goes, like the other one.
  TestWindow& other;
};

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

/// A second, or as much longer as a sanitizer makes each step of the share: ThreadSanitizer has taken 20 s on
/// a loaded machine, AddressSanitizer well under 3. And how long the 150 frames of a random run may take,
/// each with a whole composition beside it: ThreadSanitizer has taken 30 s on a loaded machine. Only a
/// failing test waits that long.
#if defined(__SANITIZE_THREAD__)
constexpr std::chrono::milliseconds kOneSecond(60'000);
constexpr std::chrono::seconds kRunPatience(150);
#elif defined(__SANITIZE_ADDRESS__)
constexpr std::chrono::milliseconds kOneSecond(5'000);
constexpr std::chrono::seconds kRunPatience(60);
#else
constexpr std::chrono::milliseconds kOneSecond(1'000);
constexpr std::chrono::seconds kRunPatience(60);
#endif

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

  Checker(Size frameSize, const Scene& scene, const IgnoreWindowManager::IgnoredWindow& secretRule)
      : m_frameSize(frameSize),
        m_scene(scene),
        m_secretRule(secretRule),
        m_drawn{&scene.screen, &scene.under, &scene.glass, &scene.other},
        m_coming{&scene.glass, &scene.other},
        m_places{{&scene.glass, kGlassPlace}, {&scene.other, kOtherPlace}} {}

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
      m_result.leaks += !m_isSecretShown && CountOf(frame, kRed) > 0;
    }
    ChangeSomething();
  }

 private:
  int Pick(int from, int to) { return std::uniform_int_distribution(from, to)(m_random); }
  Color AnyColor() { return kColors[Pick(0, kColors.size() - 1)]; }
  Rect Place(const Rect& part, Size size) {
    return {part.x + Pick(0, part.width - size.width), part.y + Pick(0, part.height - size.height),
            size.width, size.height};
  }

  /// Paints a patch into `window`, which lies at `place`, somewhere in the part that `over` covers.
  void PatchBeneath(TestWindow& window, const Rect& place, const Rect& over) {
    const Rect part = place.Intersection(over);
    if (part.IsEmpty()) return;
    const Rect patch = Place(part, {Pick(1, part.width), Pick(1, part.height)});
    window.Send("patch {} {} {} {} {:06x}", patch.x - place.x, patch.y - place.y, patch.width, patch.height,
                AnyColor());
  }

  /// Undoes the changes of the last tick that were meant to last one tick, and makes a few new ones. So a
  /// part can be hidden or shown for exactly one tick while something beneath it is drawn.
  void ChangeSomething() {
    for (const auto& undo : std::exchange(m_undos, {})) undo();
    for (int count = Pick(1, 3); count > 0; --count) ChangeOne();
  }

  void ChangeOne() {
    TestWindow& drawn = *m_drawn[Pick(0, m_drawn.size() - 1)];
    TestWindow& coming = *m_coming[Pick(0, m_coming.size() - 1)];
    switch (Pick(0, 10)) {
      case 0: drawn.Send("color {:06x}", AnyColor()); break;
      case 1: {
        const Rect patch = Place({0, 0, 200, 150}, {Pick(1, 120), Pick(1, 90)});
        drawn.Send("patch {} {} {} {} {:06x}", patch.x, patch.y, patch.width, patch.height, AnyColor());
        break;
      }
      case 2: {
        // Mostly a short way, so that much of what it shows stays where it was.
        Rect& at = m_places[&coming];
        at = Pick(0, 3) == 0 ? Place(kRightPart, at.GetSize())
                             : Place(at.Grown(20).Intersection(kRightPart), at.GetSize());
        coming.SetGeometry(at);
        break;
      }
      case 3: coming.Send("hide"); break;
      case 4: coming.Send("show"); break;
      case 5: coming.Send("raise"); break;
      case 6:
        m_secretPlace = Place(kLeftPart, kSecretPlace.GetSize());
        m_scene.secret.SetGeometry(m_secretPlace);
        if (Pick(0, 1) == 0) m_scene.secret.Send("raise");
        break;
      case 7: {
        // Shown for one tick, by its rule or by its title.
        m_isSecretShown = true;
        if (Pick(0, 1) == 0) {
          IgnoreWindowManager::GetInstance().RemoveIgnoreWindow(m_secretRule);
          m_undos.emplace_back([this] { IgnoreWindowManager::GetInstance().AddIgnoreWindow(m_secretRule); });
        } else {
          m_scene.secret.Send("title shown");
          m_undos.emplace_back(
              [this] { m_scene.secret.Send("title {}", platform::TextOf(m_secretRule.title)); });
        }
        m_undos.emplace_back([this] { m_isSecretShown = false; });
        PatchBeneath(m_scene.under, kUnderPlace, m_secretPlace);
        break;
      }
      case 8:
        // Opaque for one tick, hiding what is drawn beneath it.
        m_scene.glass.Send("property _NET_WM_WINDOW_OPACITY {}", UINT32_MAX);
        m_undos.emplace_back(
            [this] { m_scene.glass.Send("property _NET_WM_WINDOW_OPACITY {}", kHalfOpaque); });
        PatchBeneath(m_scene.screen, kScreen, m_places.at(&m_scene.glass));
        break;
      default: {
        const Rect to = Place(kScreen, {1, 1});
        support::Run({"xdotool", "mousemove", std::to_string(to.x), std::to_string(to.y)});
      }
    }
  }

  const Size m_frameSize;
  const Scene m_scene;
  const IgnoreWindowManager::IgnoredWindow m_secretRule;
  const std::vector<TestWindow*> m_drawn;
  const std::vector<TestWindow*> m_coming;
  std::map<TestWindow*, Rect> m_places;
  Rect m_secretPlace = kSecretPlace;
  bool m_isSecretShown = false;
  std::vector<std::function<void()>> m_undos;
  std::mt19937 m_random{20261229};
  desktop::DesktopCapturer m_whole;
  BufferYUV m_changes;
  std::mutex m_mutex;
  Result m_result;
};

class DesktopShareChangesTest : public ShareFixture, public testing::WithParamInterface<Size> {};

TEST_P(DesktopShareChangesTest, HandsOnWhatAWholeCompositionShowsAfterAnyChanges) {
  // Claiming to compose the screen has translucent windows blended.
  TestWindow screen(kScreen, kBlue, {"undecorated", "cursor 16 4 ffff00", "compositor"});
  TestWindow under(kUnderPlace, kGreen, {"popup"});
  TestWindow secret(kSecretPlace, kRed, {"popup", "title secret"});
  TestWindow glass(kGlassPlace, kYellow,
                   {"popup", "property _NET_WM_WINDOW_OPACITY " + std::to_string(kHalfOpaque)});
  TestWindow other(kOtherPlace, 0x808080, {"popup"});
  const IgnoreWindowManager::IgnoredWindow secretRule{
      .type = IgnoreWindowManager::IgnoredWindow::kByProcess,
      .matchMode = IgnoreWindowManager::IgnoredWindow::kTitleEqual,
      .pid = secret.Pid(),
      .title = {"secret"}};
  capture.AddIgnoreWindow(secretRule);
  capture.SetCaptureFrameResolutionLimit({.maxWidth = static_cast<uint64_t>(GetParam().width),
                                          .maxHeight = static_cast<uint64_t>(GetParam().height)});

  for (TestWindow* window : {&under, &glass, &other}) window->Send("patch 30 20 60 40 ff00ff");
  Checker checker(GetParam(), {screen, under, secret, glass, other}, secretRule);
  ASSERT_TRUE(capture.ShareDesktop(static_cast<int>(desktop::MainDisplay().id), &checker));
  const bool isRun = TickUntil([&] { return checker.Read().frames >= 150; }, kRunPatience);
  capture.ShareStop();  // before the checker goes, whatever the run came to
  const Checker::Result result = checker.Read();
  ASSERT_TRUE(isRun) << result.frames << " frames";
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

/// Counts the frames, and those that show a colour once it is forbidden.
class ColorCounter : public ScreenCapture::ShareListener {
 public:
  explicit ColorCounter(Color color) : m_color(color) {}

  void OnStart() override {}
  void OnPause(SHARE_PAUSE_CAUSE) override {}
  void OnResume() override {}
  void OnStop() override {}
  void OnFrame(uint64_t, int32_t width, int32_t height, const uint8_t* data) override {
    const Image frame({width, height});
    std::memcpy(frame.Pixels().data, data, Image::ByteCount(frame.GetSize()));
    const int shown = CountOf(frame, m_color);
    const std::scoped_lock lock(m_mutex);
    ++m_frames;
    m_lastShown = shown;
    if (m_forbiddenFrom && m_frames >= *m_forbiddenFrom && shown > 0) ++m_leaks;
  }

  /// From the second frame after now, whose capture began after this call.
  void Forbid() {
    const std::scoped_lock lock(m_mutex);
    m_forbiddenFrom = m_frames + 2;
  }

  int Frames() {
    const std::scoped_lock lock(m_mutex);
    return m_frames;
  }
  int LastShown() {
    const std::scoped_lock lock(m_mutex);
    return m_lastShown;
  }
  int Leaks() {
    const std::scoped_lock lock(m_mutex);
    return m_leaks;
  }

 private:
  const Color m_color;
  std::mutex m_mutex;
  int m_frames = 0;
  int m_lastShown = 0;
  std::optional<int> m_forbiddenFrom;
  int m_leaks = 0;
};

// Too many to be described one by one, so they wait for a survey, which takes several ticks: meanwhile the
// pictures are made of the windows as the last survey found them, but for those.
TEST_F(DesktopShareCrowdTest, LeavesOutAWindowRetitledWithThousandsOfOthersFromTheMomentItIs) {
  TestWindow screen(kScreen, kBlue, {"undecorated"});
  screen.Send("crowd 6000 6 {:06x}", kGreen);
  // The next place in the rows, below the others.
  screen.Send("crowd 1 60 {:06x}", kRed);
  capture.AddIgnoreWindow({.type = IgnoreWindowManager::IgnoredWindow::kByProcess,
                           .matchMode = IgnoreWindowManager::IgnoredWindow::kTitleEqual,
                           .pid = screen.Pid(),
                           .title = {"secret"}});
  ColorCounter counter(kRed);
  ASSERT_TRUE(capture.ShareDesktop(static_cast<int>(desktop::MainDisplay().id), &counter));
  ASSERT_TRUE(TickUntil([&] { return counter.LastShown() == 60 * 60; }, kOneSecond * 10));
  // Until the border has come too, and the survey that found it is done.
  const int shown = counter.Frames();
  ASSERT_TRUE(TickUntil([&] { return counter.Frames() >= shown + 10; }, kOneSecond * 10));

  screen.Send("crowd-title secret");
  counter.Forbid();
  const int frames = counter.Frames();
  ASSERT_TRUE(TickUntil([&] { return counter.Frames() >= frames + 30; }, kOneSecond * 10));
  capture.ShareStop();
  EXPECT_EQ(counter.Leaks(), 0);
}

// Each survey of them takes several ticks, and each lacks the window that came after it began.
TEST_F(DesktopShareCrowdTest, HandsOnPicturesAmongThousandsOfWindowsWhileOneComesAndGoesWithoutPause) {
  TestWindow screen(kScreen, kBlue, {"undecorated"});
  screen.Send("crowd 6000 6 {:06x}", kGreen);
  TestWindow blinking({600, 400, 100, 100}, kRed, {"popup"});
  ColorCounter counter(kRed);
  ASSERT_TRUE(capture.ShareDesktop(static_cast<int>(desktop::MainDisplay().id), &counter));
  ASSERT_TRUE(TickUntil([&] { return counter.LastShown() == 100 * 100; }, kOneSecond * 10));

  const int frames = counter.Frames();
  bool isShown = true;
  EXPECT_TRUE(TickUntil(
      [&] {
        blinking.Send("{}", std::exchange(isShown, !isShown) ? "hide" : "show");
        return counter.Frames() >= frames + 10;
      },
      kOneSecond * 10));
  capture.ShareStop();
}

}  // namespace
}  // namespace HALVORAN_SCREENCAPTURE
