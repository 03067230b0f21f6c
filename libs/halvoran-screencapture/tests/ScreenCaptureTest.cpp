/*
 * Tests the module's calls around a share: starting without a display, settings, lists of desktops
 * and windows, thumbnails and icons, together with the arithmetic for thumbnails and frame timing.
 * Pictures come back as data URLs, which DecodeDataUrl turns into images so that their colours can
 * be measured. Most tests use the fixture's private desktop; the first avoids it to run without
 * any display, and the last two call pure functions.
 */
#include <future>

#include "libs/halvoran-screencapture/src/DesktopUtils.h"
#include "libs/halvoran-screencapture/src/ScreenShare.h"
#include "libs/halvoran-screencapture/src/Thumbnail.h"
#include "libs/halvoran-screencapture/tests/ShareFixture.h"

namespace HALVORAN_SCREENCAPTURE {
namespace {

using testing::ElementsAre;
using testing::Key;
using testing::Pair;
using ScreenCaptureTest = ShareFixture;

// The space after the comma belongs to the format. The prefix alone, with nothing behind it, is
// the answer when no picture could be made.
constexpr char kPrefix[] = "data:image/png;base64, ";

Image DecodeDataUrl(const std::string& url) {
  EXPECT_THAT(url, testing::StartsWith(kPrefix));
  const TempDir folder;
  WriteFile(folder / "text", url.substr(std::strlen(kPrefix)));
  return DecodePng(support::Run({"base64", "--decode", folder / "text"}));
}

TEST(ScreenCapture, FailsCleanlyBeforeInitializeAndWithoutADisplay) {
  unsetenv("DISPLAY");
  const TempDir logs;
  Recorder recorder;
  ScreenCapture capture;
  // Both lists start with one entry, which tells a call that leaves its list alone from one that
  // empties it.
  std::vector<ScreenCapture::DesktopInfo> desktops(1);
  std::vector<ScreenCapture::WindowInfo> windows(1);
  // Without a log folder initialisation fails, and the calls below must leave their output
  // untouched or return nothing.
  EXPECT_FALSE(capture.Initialize(nullptr, 0));
  capture.GetDesktopList(desktops);
  EXPECT_EQ(desktops.size(), 1);
  EXPECT_EQ(capture.GetCurrentCaptureFPS(), 0);
  EXPECT_EQ(capture.GetWindowIcon(1), "");

  // Initialisation succeeds even without a display. From here on the lists are emptied, and
  // pictures are the bare prefix where the icon was an empty string before.
  ASSERT_TRUE(capture.Initialize(logs.Path().c_str(), 0));
  capture.GetDesktopList(desktops);
  capture.GetWindowList(windows);
  EXPECT_TRUE(desktops.empty() && windows.empty());
  EXPECT_FALSE(capture.canRecordScreen());
  EXPECT_FALSE(capture.ShareDesktop(1, &recorder));
  EXPECT_FALSE(capture.ShareWindow(1, &recorder));
  // Without a share these calls do nothing, and the listener that was refused hears of none of
  // them.
  capture.SharePause();
  capture.ShareResume();
  capture.ShareStop();
  EXPECT_THAT(recorder.Read().events, ElementsAre());
  EXPECT_EQ(capture.GetDesktopThumbnail(1, 100, 100), kPrefix);
  EXPECT_EQ(capture.GetWindowThumbnail(1, 100, 100), kPrefix);
  EXPECT_EQ(capture.GetWindowIcon(1), kPrefix);
}

TEST_F(ScreenCaptureTest, RunsOneShareAtATimeAndKeepsItsSettingsForTheNext) {
  EXPECT_TRUE(capture.canRecordScreen());
  capture.SetCaptureFPS(0);
  // Zero is not taken as a rate. The value read back is also the one the fixture has set.
  EXPECT_EQ(capture.GetCurrentCaptureFPS(), 30);
  capture.SetCaptureFrameResolutionLimit({400, 400});

  ASSERT_TRUE(ShareDesktop());
  Recorder second;
  // The running share keeps its own listener, and the refused one gets no event.
  EXPECT_FALSE(capture.ShareDesktop(static_cast<int>(platform::desktop::MainDisplay().id), &second));
  // A limit with a zero side leaves the running share at 400 × 300. The next share has just this
  // limit and starts at full size, so a zero side means no limit.
  capture.SetCaptureFrameResolutionLimit({100, 0});
  EXPECT_EQ(NextFrame().GetSize(), (Size{400, 300}));
  EXPECT_THAT(second.Read().events, ElementsAre());

  capture.ShareStop();
  ASSERT_TRUE(ShareDesktop());
  EXPECT_EQ(NextFrame().GetSize(), (Size{800, 600}));
}

TEST_F(ScreenCaptureTest, ListsOrdinaryVisibleWindowsThatAreNotIgnored) {
  const Rect place{100, 100, 200, 150};
  TestWindow wordy(place, kRed, {"title " + std::string(256, 'x')});
  TestWindow notes(place, kRed, {"title Grüße 🙂", "class notes Notes", "undecorated"});
  // This window and the four after it must each be left out for a reason of their own: ignored,
  // minimised, fully transparent, one pixel high, and a panel.
  TestWindow ignored(place, kRed);
  TestWindow minimised(place, kRed);
  TestWindow invisible(place, kRed, {"property _NET_WM_WINDOW_OPACITY 0"});
  TestWindow line({100, 100, 200, 1}, kRed, {"undecorated"});
  TestWindow panel({0, 0, 800, 24}, kRed, {"type DOCK", "property _NET_WM_STRUT 0 0 24 0"});
  minimised.Send("minimize");
  capture.AddIgnoreWindow({.windowId = ignored.Id()});

  std::vector<ScreenCapture::WindowInfo> windows;
  // Polls, because the window manager carries out the minimising some time after the request.
  ASSERT_TRUE(WaitFor([&] {
    capture.GetWindowList(windows);
    return windows.size() == 2;
  }));
  // The window created later comes first. Its application name is the second word of its class,
  // and its title keeps characters beyond ASCII.
  EXPECT_THAT(windows[0], testing::FieldsAre(notes.Id(), notes.Pid(), notes.Id(), L"Notes", L"Grüße 🙂",
                                             100, 100, 200, 150));
  EXPECT_EQ(windows[1].id, wordy.Id());
  // A title of 256 characters is too long for the list and comes out empty, but the window is
  // still listed.
  EXPECT_EQ(windows[1].title, L"");
  // The strut property lists left, right, top and bottom, so the panel reserves 24 rows at the
  // top.
  EXPECT_TRUE(WaitFor([] { return DesktopUtils::GetSystemStatusBarHeight() == 24; }));
}

TEST_F(ScreenCaptureTest, LetterboxesADesktopThumbnail) {
  TestWindow window({400, 0, 400, 300}, kRed, {"undecorated"});
  const auto display = static_cast<int>(platform::desktop::MainDisplay().id);
  const Image thumbnail = DecodeDataUrl(capture.GetDesktopThumbnail(display, 200, 200));
  ASSERT_EQ(thumbnail.GetSize(), (Size{200, 200}));
  // The desktop shrinks to a quarter, 200 × 150, and is centred with (200 - 150) / 2 = 25 empty
  // rows above. The window at column 400 therefore starts at column 100.
  EXPECT_EQ(BoundsOf(thumbnail, kRed), (Rect{100, 25, 100, 75}));
  EXPECT_EQ(BoundsOf(thumbnail, kBackground), (Rect{0, 25, 200, 150}));
  // The rows above the picture are transparent, and the first row of the picture is opaque.
  EXPECT_EQ(AlphaAt(thumbnail, {100, 24}), 0);
  EXPECT_EQ(AlphaAt(thumbnail, {100, 25}), 255);

  // Zero, negative and excessive sizes yield the bare prefix. The last pair has a small width, so
  // its height alone must be enough to refuse it; the 4096 rows below are still served.
  for (const auto [width, height] :
       {Size{0, 200}, {-1, 200}, {200, INT32_MIN}, {INT32_MAX, INT32_MAX}, {1, 100'000}}) {
    EXPECT_EQ(capture.GetDesktopThumbnail(display, width, height), kPrefix);
    EXPECT_EQ(capture.GetWindowThumbnail(window.Id(), width, height), kPrefix);
  }
  EXPECT_EQ(DecodeDataUrl(capture.GetDesktopThumbnail(display, 1, 4096)).GetSize(), (Size{1, 4096}));
}

TEST_F(ScreenCaptureTest, CropsTheThumbnailOfACoveredWindow) {
  TestWindow wide({100, 100, 400, 200}, kBlue, {"undecorated", "patch 0 0 100 100 00ff00"});
  TestWindow cover({150, 150, 300, 300}, kRed);
  const Image thumbnail = DecodeDataUrl(capture.GetWindowThumbnail(wide.Id(), 100, 100));
  ASSERT_EQ(thumbnail.GetSize(), (Size{100, 100}));
  // The crop keeps the left 200 × 200 of the 400 × 200 window and halves it, so the patch of 100
  // becomes 50.
  EXPECT_EQ(BoundsOf(thumbnail, kGreen), (Rect{0, 0, 50, 50}));
  // Any red from the covering window would lower this count.
  EXPECT_EQ(CountOf(thumbnail, kBlue), 100 * 100 - 50 * 50);
}

TEST_F(ScreenCaptureTest, MakesThumbnailsOfAllThatItHasListed) {
  TestWindow red({100, 100, 200, 200}, kRed);
  TestWindow closed({400, 100, 200, 200}, kBlue);
  ScreenCapture::Thumbnails thumbnails{{1, "old"}};
  capture.GetDesktopThumbnailAll(64, 48, thumbnails);
  // Nothing has been listed yet, so there is nothing to draw, and the old entry is gone as well.
  EXPECT_THAT(thumbnails, ElementsAre());

  std::vector<ScreenCapture::DesktopInfo> desktops;
  capture.GetDesktopList(desktops);
  capture.GetDesktopThumbnailAll(64, 48, thumbnails);
  EXPECT_THAT(thumbnails, ElementsAre(Key(desktops.at(0).id)));

  std::vector<ScreenCapture::WindowInfo> windows;
  capture.GetWindowList(windows);
  closed.Close();
  // The window must be gone from the server but still be in the module's list, so that its
  // thumbnail is sure to fail.
  ASSERT_TRUE(WaitFor([&] { return !platform::desktop::DescribeWindow(closed.Id()); }));
  // The callback runs on another thread and owns a share of the promise. The pointer also lets a
  // lambda that isn't mutable set the value.
  const auto result = std::make_shared<std::promise<ScreenCapture::Thumbnails>>();
  capture.GetWindowThumbnailAllAsync(64, 64, [result, caller = std::this_thread::get_id()](const auto& all) {
    EXPECT_NE(std::this_thread::get_id(), caller);
    result->set_value(all);
  });
  thumbnails = result->get_future().get();
  // A window closed since the listing keeps its entry, with the bare prefix in place of a picture.
  EXPECT_THAT(thumbnails, testing::UnorderedElementsAre(Key(red.Id()), Pair(closed.Id(), kPrefix)));
  EXPECT_EQ(ColorAt(DecodeDataUrl(thumbnails[red.Id()]), {32, 32}), kRed);
}

TEST_F(ScreenCaptureTest, RendersAnIconOncePerApplication) {
  const Rect place{100, 100, 200, 150};
  TestWindow first(place, kWhite, {"class notes Notes", "icon ff0000"});
  TestWindow second(place, kWhite, {"class notes Notes", "icon 0000ff"});
  TestWindow other(place, kWhite, {"class mail Mail", "icon 00ff00"});
  TestWindow bare(place, kWhite, {"popup"});
  const Image icon = DecodeDataUrl(capture.GetWindowIcon(first.Id()));
  EXPECT_EQ(icon.GetSize(), (Size{100, 100}));
  EXPECT_EQ(CountOf(icon, kRed), 100 * 100);
  // The second window has a blue icon but the same class, so it gets the red one already rendered
  // for the first. Asking for the first window's icon beforehand decides which is kept.
  EXPECT_EQ(capture.GetWindowIcon(second.Id()), capture.GetWindowIcon(first.Id()));
  EXPECT_EQ(CountOf(DecodeDataUrl(capture.GetWindowIcon(other.Id())), kGreen), 100 * 100);
  EXPECT_EQ(capture.GetWindowIcon(bare.Id()), kPrefix);
}

TEST(Thumbnail, PlacesAndCropsThePicture) {
  // At width 320 the height is 1080 / 6 = 180, which leaves 140 rows, 70 of them above. An odd
  // rest gives a half that goes to the even neighbour: 1.5 becomes 2, and 70.5 becomes 70.
  EXPECT_EQ(Letterboxed({1920, 1080}, {320, 320}), (Rect{0, 70, 320, 180}));
  EXPECT_EQ(Letterboxed({1920, 1080}, {320, 183}), (Rect{0, 2, 320, 180}));
  EXPECT_EQ(Letterboxed({1920, 1080}, {320, 180}), (Rect{0, 0, 320, 180}));
  EXPECT_EQ(Letterboxed({1080, 1920}, {321, 320}), (Rect{70, 0, 180, 320}));
  // The crop starts at the top left corner and isn't centred. In the last case 1000 × 800 stays
  // whole for a square target, so a mild difference in shape is not cropped.
  EXPECT_EQ(CroppedToFill({1000, 500}, {200, 200}), (Rect{0, 0, 500, 500}));
  EXPECT_EQ(CroppedToFill({500, 1000}, {200, 200}), (Rect{0, 0, 500, 500}));
  EXPECT_EQ(CroppedToFill({1000, 800}, {200, 200}), (Rect{0, 0, 1000, 800}));
}

TEST(ScreenShare, SleepsTheRestOfTheIntervalButAtLeastTenMilliseconds) {
  // The arguments are the milliseconds spent and the frame rate: 1000 / 5 - 50 = 150. At 30 frames
  // 33 - 30 leaves 3, which is raised to 10, as are overruns and an interval that rounds down to
  // zero.
  EXPECT_EQ(ScreenShare::SleepAfterMs(50, 5), 150);
  EXPECT_EQ(ScreenShare::SleepAfterMs(30, 30), 10);
  EXPECT_EQ(ScreenShare::SleepAfterMs(300, 5), 10);
  EXPECT_EQ(ScreenShare::SleepAfterMs(0, INT32_MAX), 10);
}

}  // namespace
}  // namespace HALVORAN_SCREENCAPTURE
