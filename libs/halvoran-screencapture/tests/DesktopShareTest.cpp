/*
 * Runs desktop shares on a private 800 × 600 desktop and checks three things: the frames the
 * recorder receives, the border on the real screen and the events reported. Tests place windows in
 * distinct colours, so the bounds of a colour in a frame tell where a window was drawn. The test
 * thread acts as the main thread: FrameShows, BorderIsAt, Reports and NextFrame tick the module
 * while they wait, whereas a bare WaitFor does not. The recorder also counts as leaks the frames
 * that hold the border colour or a forbidden colour.
 */
#include "libs/halvoran-screencapture/tests/ShareFixture.h"

namespace HALVORAN_SCREENCAPTURE {
namespace {

using testing::ElementsAre;
using Rule = ScreenCapture::IgnoredWindow;
using DesktopShareTest = ShareFixture;

constexpr Rect kScreen{0, 0, 800, 600};
constexpr Rect kLeftHalf{0, 0, 400, 600};
constexpr Rect kRightHalf{400, 0, 400, 600};

TEST_F(DesktopShareTest, ShowsWindowsPanelsMenusAndTheBackgroundButNotItsBorder) {
  TestWindow window({100, 100, 200, 150}, kRed);
  // The panel spans the top edge, where the border is drawn on screen, so its blue must reach row
  // 0 in the frame.
  TestWindow panel({0, 0, 800, 30}, kBlue, {"type DOCK"});
  TestWindow menu({400, 300, 80, 120}, kYellow, {"popup"});
  ASSERT_TRUE(ShareDesktop());
  EXPECT_THAT(recorder.Read().events, ElementsAre("start"));

  EXPECT_TRUE(FrameShows(kRed, {100, 100, 200, 150}));
  EXPECT_TRUE(FrameShows(kBlue, {0, 0, 800, 30})) << "also where the border lies over it";
  EXPECT_TRUE(FrameShows(kYellow, {400, 300, 80, 120}));
  // The bounds enclose all background pixels, so windows in the middle don't shrink them. Only the
  // panel does, as it covers the first 30 rows at full width: 600 - 30 leaves 570.
  EXPECT_TRUE(FrameShows(kBackground, {0, 30, 800, 570}));

  window.Send("color 00ff00");
  desktop.Send("background ff00ff");
  EXPECT_TRUE(FrameShows(kGreen, {100, 100, 200, 150}));
  EXPECT_TRUE(FrameShows(0xFF00FF, {0, 30, 800, 570}));
  EXPECT_EQ(recorder.Read().leaks, 0);
  // The recorder keeps the distinct data pointers it was given, so more than two would mean that
  // frames aren't reusing their memory.
  EXPECT_LE(recorder.Read().addresses.size(), 2) << "two stores take turns";
}

TEST_F(DesktopShareTest, HasABorderThatLetsClicksThroughAndGoesWhenNothingIsShared) {
  ASSERT_TRUE(ShareDesktop());
  TestWindow window({0, 100, 200, 150}, kRed, {"undecorated"});
  EXPECT_TRUE(BorderIsAt(kScreen));
  // Column 1 lies within the four-pixel border and also within the window, which starts at column
  // 0. The click can reach the window only if the border takes no input.
  EXPECT_TRUE(ClickReaches(window, {1, 150}));
  EXPECT_TRUE(BorderIsAt(kScreen)) << "also above the window that the click has raised";

  capture.SharePause();
  // An empty rectangle stands for no border pixel anywhere on the screen.
  EXPECT_TRUE(BorderIsAt({}));
  capture.ShareResume();
  EXPECT_TRUE(BorderIsAt(kScreen));
  capture.ShareStop();
  EXPECT_TRUE(BorderIsAt({}));
  // The list ends with the resume: a stop that the caller asks for is not reported as an event.
  EXPECT_THAT(recorder.Read().events, ElementsAre("start", "pause 2", "resume"));
}

TEST_F(DesktopShareTest, KeepsItsBorderAboveWindowsThatComeLater) {
  ASSERT_TRUE(ShareDesktop());
  EXPECT_TRUE(BorderIsAt(kScreen));
  // The menu covers the top left corner and so hides part of the border until the border is raised
  // again.
  TestWindow menu({0, 0, 200, 300}, kYellow, {"popup"});
  EXPECT_TRUE(BorderIsAt(kScreen)) << "above a menu that opens during the share";
  // This one covers the bottom right corner, 600 + 200 by 300 + 300, so each of the two windows
  // can break a different part of the border.
  TestWindow above({600, 300, 200, 300}, kRed, {"popup"});
  menu.Send("raise");
  EXPECT_TRUE(BorderIsAt(kScreen)) << "above a menu that is raised";

  capture.SharePause();
  EXPECT_TRUE(BorderIsAt({}));
  // The border is hidden at this point, so resuming must put it on top anew and not just where it
  // was in the stacking order.
  above.Send("raise");
  capture.ShareResume();
  EXPECT_TRUE(BorderIsAt(kScreen)) << "above what was raised while paused";
}

TEST_F(DesktopShareTest, DrawsTheCursorInItsPlaceAndScale) {
  // The cursor is a yellow square of 16 pixels whose hot spot is 4 pixels in from its left and
  // top. A pointer at (104, 204) therefore draws it from (100, 200).
  TestWindow window(kScreen, kBlue, {"undecorated", "cursor 16 4 ffff00"});
  ASSERT_TRUE(ShareDesktop());
  MovePointer({104, 204});
  EXPECT_TRUE(FrameShows(kYellow, {100, 200, 16, 16}));
  MovePointer({0, 598});
  // The square would start at (-4, 594) and is clipped by the left and bottom edges: 16 - 4
  // columns and 600 - 594 rows remain.
  EXPECT_TRUE(FrameShows(kYellow, {0, 594, 12, 6}));
  // Two pictures take turns in memory that is drawn only where it has changed.
  EXPECT_EQ(BoundsOf(NextFrame(1), kYellow), (Rect{0, 594, 12, 6})) << "no trace where it was";
  EXPECT_EQ(BoundsOf(NextFrame(1), kYellow), (Rect{0, 594, 12, 6})) << "no trace where it was";

  // Fitting 800 × 600 into 600 × 600 scales by 0.75 and gives a 600 × 450 frame. The cursor scales
  // along: 100, 200 and 16 become 75, 150 and 12.
  capture.SetCaptureFrameResolutionLimit({600, 600});
  MovePointer({104, 204});
  EXPECT_TRUE(FrameShows(kYellow, {75, 150, 12, 12}));
  // The window fills the whole screen, so every pixel that isn't cursor must be blue.
  EXPECT_EQ(CountOf(NextFrame(), kBlue), 600 * 450 - 12 * 12);

  capture.ShowCursor(false);
  EXPECT_EQ(CountOf(NextFrame(), kBlue), 600 * 450);
}

TEST_F(DesktopShareTest, NeverShowsAnIgnoredWindowAndShowsWhatIsBeneathIt) {
  const Rect beneath{100, 100, 300, 200};
  TestWindow below(beneath, kBlue);
  TestWindow secret({200, 150, 300, 250}, kRed);
  capture.AddIgnoreWindow({.windowId = secret.Id()});
  // Must come before the share starts, so that even the first frame is checked for red.
  recorder.Forbid(kRed);
  ASSERT_TRUE(ShareDesktop());
  NextFrame();
  const Image first = recorder.Read().first;
  // The ignored window overlaps this one, yet the full 300 × 200 pixels must be blue, so what it
  // hides is really drawn and not left blank.
  EXPECT_EQ(CountOf(first, kBlue), beneath.GetSize().Area());
  // The point is 10 rows above the ignored window's content and to the right of the blue window,
  // where just the title bar could cover the background.
  EXPECT_EQ(ColorAt(first, {450, 140}), kBackground) << "its title bar is gone too";
  // Proves that the ignored window does cover the blue one on the real screen. Without this the
  // checks above could pass for nothing.
  EXPECT_EQ(desktop.PixelAt({300, 200}), kRed);

  int step = 0;
  const int enough = recorder.Read().frameCount + 20;
  ASSERT_TRUE(TickUntil([&] {
    ++step;
    // Each step moves and resizes the window: step 1 puts it at (37, 53) with width 201, step 20
    // at (240, 190) with width 220. Every tenth step raises the blue window instead, so the
    // stacking order changes too.
    secret.SetGeometry({step * 37 % 500, 30 + step * 23 % 300, 200 + step % 100, 250});
    (step % 10 == 0 ? below : secret).Send("raise");
    return recorder.Read().frameCount >= enough;
  }));
  EXPECT_EQ(CountOf(recorder.Read().last, kBlue), beneath.GetSize().Area());
  EXPECT_EQ(recorder.Read().leaks, 0);

  // Returns the window to a known place, as the loop leaves it wherever its last step fell. The
  // leaks are read before this, because the red frames expected below count as leaks.
  secret.SetGeometry({200, 150, 300, 250});
  capture.RemoveIgnoreWindow({.windowId = secret.Id()});
  EXPECT_TRUE(FrameShows(kRed, {200, 150, 300, 250}));
}

TEST_F(DesktopShareTest, NeverShowsTheWindowsOfAnIgnoredProcessAsTheyComeAndGo) {
  TestWindow secret({200, 150, 300, 250}, kRed, {"pid 0"});
  TestWindow menu({100, 100, 200, 100}, kRed, {"popup", "pid 4711"});
  capture.SetIgnoreWindow({{.type = Rule::kByProcess, .pid = secret.Pid()},
                           {.type = Rule::kByProcess, .matchMode = Rule::kLayerDifferent, .pid = 4711}});
  // More frames than at the fixture's 30 per second raise the chance that one falls just as a
  // window appears or goes.
  capture.SetCaptureFPS(100);
  recorder.Forbid(kRed);
  ASSERT_TRUE(ShareDesktop());

  TestWindow other({250, 200, 300, 250}, kBlue);
  ASSERT_TRUE(TickUntil([&] {
    for (TestWindow* window : {&secret, &menu}) {
      window->Send("hide");
      // A hidden window is shown again only once it counts as its own frame, so each round repeats
      // the step in which a shown window gets its frame.
      EXPECT_TRUE(WaitFor(
          [&] { return platform::desktop::DescribeWindow(window->Id()).value().frame == window->Id(); }));
      window->Send("show");
    }
    return recorder.Read().frameCount >= 40;
  }));
  secret.Close();
  NextFrame();
  EXPECT_EQ(recorder.Read().leaks, 0);
}

TEST_F(DesktopShareTest, LeavesOutAWindowWhileItHasAnIgnoredTitle) {
  TestWindow window({100, 100, 200, 150}, kRed, {"title Notes"});
  capture.AddIgnoreWindow(
      {.type = Rule::kByProcess, .matchMode = Rule::kTitleEqual, .pid = window.Pid(), .title = {"Chat"}});
  ASSERT_TRUE(ShareDesktop());
  // Four frames give a wrongly matching rule time to take effect. The process fits the rule, but
  // the title does not yet.
  EXPECT_EQ(BoundsOf(NextFrame(4), kRed), (Rect{100, 100, 200, 150}));
  window.Send("title Chat");
  // Empty bounds mean that no red pixel is left, so the rule is applied to the present title and
  // not to the one at the start.
  EXPECT_TRUE(FrameShows(kRed, {}));
  window.Send("title Notes");
  EXPECT_TRUE(FrameShows(kRed, {100, 100, 200, 150}));
}

TEST_F(DesktopShareTest, SharesEachMonitorApartAndEndsOnlyWhenItsOwnIsRemoved) {
  const DisplayId left = desktop.SetMonitor("left", kLeftHalf, true);
  const DisplayId right = desktop.SetMonitor("right", kRightHalf);
  std::vector<ScreenCapture::DesktopInfo> list;
  capture.GetDesktopList(list);
  EXPECT_THAT(list, ElementsAre(testing::FieldsAre(left, left, 1, 0, 0, 400, 600),
                                testing::FieldsAre(right, right, 0, 400, 0, 400, 600)));

  // The window crosses the line between the monitors at column 400: 50 columns lie on the left one
  // and 100 on the right one.
  TestWindow across({350, 100, 150, 100}, kRed);
  ASSERT_TRUE(ShareDesktop(left));
  EXPECT_TRUE(FrameShows(kRed, {350, 100, 50, 100}));
  capture.ShareStop();

  ASSERT_TRUE(ShareDesktop(right));
  // Frames count from their own monitor's corner, so desktop column 400 becomes column 0.
  EXPECT_TRUE(FrameShows(kRed, {0, 100, 100, 100}));
  EXPECT_TRUE(BorderIsAt(kRightHalf));

  desktop.SetMonitor("right", {400, 0, 320, 240});
  EXPECT_TRUE(FrameShows(kBackground, {0, 0, 320, 240}));
  // There is one start for each of the two shares, and the new size has neither ended nor
  // restarted the second.
  EXPECT_THAT(recorder.Read().events, ElementsAre("start", "start"));

  desktop.Send("remove-monitor right");
  EXPECT_TRUE(Reports("stop"));
  EXPECT_TRUE(BorderIsAt({}));
  EXPECT_FALSE(ShareDesktop(right));
  // The share that ended by itself needs no ShareStop before the next one.
  EXPECT_TRUE(ShareDesktop(left));
}

TEST_F(DesktopShareTest, MovesToTheMainDisplayWhenItsOwnBecomesAMirror) {
  desktop.SetMonitor("left", kLeftHalf, true);
  TestWindow window({100, 100, 200, 150}, kRed);
  ASSERT_TRUE(ShareDesktop(desktop.SetMonitor("right", kRightHalf)));
  // The window lies wholly on the left half, so red can appear later only if the share changes to
  // that display.
  ASSERT_TRUE(FrameShows(kRed, {}));

  desktop.SetMonitor("right", kLeftHalf);
  EXPECT_TRUE(FrameShows(kRed, {100, 100, 200, 150}));
  EXPECT_TRUE(BorderIsAt(kLeftHalf));
  // The share has moved to the main display by now, so removing the one it began on must not end
  // it.
  desktop.Send("remove-monitor right");
  NextFrame();
  EXPECT_THAT(recorder.Read().events, ElementsAre("start"));
  EXPECT_EQ(recorder.Read().leaks, 0);
}

TEST_F(DesktopShareTest, StopsWhileADisplaySwitchWaitsForTheMainThread) {
  desktop.SetMonitor("left", kLeftHalf, true);
  ASSERT_TRUE(ShareDesktop(desktop.SetMonitor("right", kRightHalf)));
  desktop.SetMonitor("right", kLeftHalf);
  // Waits without ticking, so what the switch has queued for the main thread is still pending when
  // ShareStop runs. BorderIsAt then ticks with the share already gone.
  ASSERT_TRUE(WaitFor([&] { return Logged("changeDisplayID"); }));

  capture.ShareStop();
  EXPECT_TRUE(BorderIsAt({}));
  EXPECT_TRUE(ShareDesktop());
}

TEST_F(DesktopShareTest, RepeatsItsLastWholePictureWhilePausedAndAfterAFailedDraw) {
  TestWindow window({100, 100, 200, 150}, kRed);
  ASSERT_TRUE(ShareDesktop());
  ASSERT_TRUE(FrameShows(kRed, {100, 100, 200, 150}));

  // With this setting the drawing fails, as the awaited log line shows. The colour changes only
  // after that, so red in a later frame comes from the last picture that was drawn whole.
  capture.SetCaptureFrameResolutionLimit({.scaleMode = 1});
  ASSERT_TRUE(WaitFor([&] { return Logged("m_frameBuffer DrawImage fail"); }));
  window.Send("color 0000ff");
  EXPECT_EQ(BoundsOf(NextFrame(1), kRed), (Rect{100, 100, 200, 150}));

  capture.SetCaptureFrameResolutionLimit({});
  ASSERT_TRUE(FrameShows(kBlue, {100, 100, 200, 150}));
  capture.SharePause();
  // Frames go on while paused. This one takes up a capture that may have been under way at the
  // pause, before the colour changes.
  NextFrame(1);
  window.Send("color ff0000");
  EXPECT_EQ(CountOf(NextFrame(1), kRed), 0);
}

TEST_F(DesktopShareTest, EndsWhenTheServerDiesAndStartsAgainOnTheNext) {
  ASSERT_TRUE(ShareDesktop());
  NextFrame();
  desktop.Send("kill");
  EXPECT_TRUE(Reports("stop"));
  // Ticks until the module itself has let go of the share, since a new one is refused while
  // another runs.
  EXPECT_TRUE(TickUntil([&] { return !capture.IsSharing(); }));

  desktop.Send("start");
  // Created after the restart, because a window cannot outlive its display server. The capture
  // module is used on without a second Initialize.
  TestWindow window({100, 100, 200, 150}, kRed);
  ASSERT_TRUE(ShareDesktop());
  EXPECT_TRUE(FrameShows(kRed, {100, 100, 200, 150}));
}

}  // namespace
}  // namespace HALVORAN_SCREENCAPTURE
