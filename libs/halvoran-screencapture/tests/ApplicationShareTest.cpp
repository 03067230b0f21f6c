#include "libs/halvoran-screencapture/tests/ShareFixture.h"

namespace HALVORAN_SCREENCAPTURE {
namespace {

using testing::ElementsAre;

constexpr Rect kScreen{0, 0, 800, 600};
constexpr Rect kPlace{100, 100, 300, 200};

class ApplicationShareTest : public ShareFixture {
 protected:
  /// Whether the frames come to show all of the window, whose inside is at `place`, and nothing more.
  [[nodiscard]] bool FrameIs(const TestWindow& window, Color color, const Rect& place) {
    const Rect frame = FrameOf(window);
    return FrameShows(color, place.RelativeTo(frame.GetOrigin())) &&
           recorder.Read().last.GetSize() == frame.GetSize();
  }
};

TEST_F(ApplicationShareTest, ShowsTheWindowAloneFromTheFirstFrameThoughItIsCovered) {
  TestWindow window(kPlace, kBlue);
  TestWindow cover({200, 150, 400, 300}, kRed, {"popup"});
  recorder.Forbid(kRed);
  ASSERT_TRUE(ShareWindow(window));
  EXPECT_TRUE(FrameIs(window, kBlue, kPlace));
  EXPECT_EQ(CountOf(recorder.Read().first, kBlue), kPlace.GetSize().Area());

  window.Send("color 00ff00");
  EXPECT_TRUE(FrameIs(window, kGreen, kPlace));
  EXPECT_EQ(desktop.PixelAt({300, 200}), kRed);
  EXPECT_EQ(recorder.Read().leaks, 0);
  EXPECT_EQ(recorder.Read().addresses.size(), 1);
}

TEST_F(ApplicationShareTest, HasABorderAroundTheWindowThatLetsClicksThrough) {
  TestWindow window(kPlace, kBlue);
  TestWindow other({0, 0, 600, 500}, kRed, {"undecorated"});
  ASSERT_TRUE(ShareWindow(window));
  const Rect border = FrameOf(window).Grown(4);
  EXPECT_TRUE(BorderIsAt(border)) << "the window comes to the front";

  capture.SharePause();
  EXPECT_TRUE(BorderIsAt({}));
  capture.ShareResume();
  EXPECT_TRUE(BorderIsAt(border));

  EXPECT_TRUE(ClickReaches(other, {border.x + 1, 200}));
  EXPECT_TRUE(BorderIsAt({})) << "what covers the window covers its border";
}

TEST_F(ApplicationShareTest, PausesWhileTheWindowMovesOrIsOutOfSightAndEndsWithIt) {
  TestWindow window(kPlace, kBlue);
  ASSERT_TRUE(ShareWindow(window));
  ASSERT_TRUE(FrameIs(window, kBlue, kPlace));

  const Rect moved{300, 250, 240, 180};
  window.SetGeometry(moved);
  ASSERT_TRUE(Reports("resume"));
  EXPECT_TRUE(FrameIs(window, kBlue, moved));
  EXPECT_TRUE(BorderIsAt(FrameOf(window).Grown(4)));

  window.Send("minimize");
  ASSERT_TRUE(Reports("pause 3"));
  EXPECT_TRUE(BorderIsAt({}));
  window.Send("show");
  ASSERT_TRUE(Reports("resume"));

  support::Run({"xdotool", "set_desktop", "1"});
  ASSERT_TRUE(Reports("pause 5"));
  support::Run({"xdotool", "set_desktop", "0"});
  ASSERT_TRUE(Reports("resume"));
  window.Send("color 00ff00");
  EXPECT_TRUE(FrameIs(window, kGreen, moved));
  EXPECT_THAT(recorder.Read().events,
              ElementsAre("start", "pause 4", "resume", "pause 3", "resume", "pause 5", "resume"));

  window.Close();
  EXPECT_TRUE(Reports("stop"));
  EXPECT_TRUE(BorderIsAt({}));
  EXPECT_FALSE(ShareWindow(window));
  EXPECT_TRUE(ShareDesktop());
}

TEST_F(ApplicationShareTest, IsCutToTheDisplayThatShowsTheMostOfTheWindow) {
  desktop.SetMonitor("left", {0, 0, 400, 600}, true);
  desktop.SetMonitor("right", {400, 0, 400, 600});
  TestWindow window({380, 100, 220, 200}, kBlue, {"undecorated", "cursor 16 0 ffff00"});
  ASSERT_TRUE(ShareWindow(window));
  EXPECT_TRUE(FrameShows(kBlue, {0, 0, 200, 200}));
  EXPECT_TRUE(BorderIsAt({400, 96, 204, 208}));

  MovePointer({392, 150});
  EXPECT_TRUE(FrameShows(kYellow, {0, 50, 8, 16}));
}

TEST_F(ApplicationShareTest, FetchesAWindowFromAnotherDesktop) {
  TestWindow window({-50, 100, 300, 200}, kBlue, {"undecorated"});
  window.Send("desktop 1");
  ASSERT_TRUE(WaitFor([&] { return !platform::desktop::DescribeWindow(window.Id())->IsOnScreen(); }));
  ASSERT_TRUE(ShareWindow(window));
  EXPECT_TRUE(FrameShows(kBlue, {0, 0, 250, 200}));
  EXPECT_TRUE(BorderIsAt({0, 96, 254, 208}));
  EXPECT_THAT(recorder.Read().events, testing::ElementsAre("start")) << "nothing moved";
}

TEST_F(ApplicationShareTest, EndsWhenTheServerDies) {
  TestWindow window(kPlace, kBlue);
  ASSERT_TRUE(ShareWindow(window));
  NextFrame();
  desktop.Send("kill");
  EXPECT_TRUE(Reports("stop"));
  EXPECT_TRUE(TickUntil([&] { return !capture.IsSharing(); }));
}

struct Presenter {
  std::string windowClass;
  std::string slideShowTitle;
  std::string slideShowKind;
  std::string otherKind;
};

void PrintTo(const Presenter& presenter, std::ostream* out) { *out << presenter.windowClass; }

class SlideShowTest : public ApplicationShareTest, public testing::WithParamInterface<Presenter> {
 protected:
  const std::string windowClass = "class " + GetParam().windowClass;
  const std::string title = "title " + GetParam().slideShowTitle;
  const std::string kind = GetParam().slideShowKind;
  TestWindow editor{kPlace, kBlue, {windowClass, "title Plan"}};
};

TEST_P(SlideShowTest, IsFollowedAndLeftAgain) {
  recorder.Forbid(kRed);
  {
    TestWindow tooSmall({0, 0, 800, 599}, kRed, {windowClass, title, kind});
    TestWindow otherTitle(kScreen, kRed, {windowClass, title + "2", kind});
    TestWindow otherLayer(kScreen, kRed, {windowClass, title, GetParam().otherKind});
    TestWindow otherProgram(kScreen, kRed, {title, kind});
    ASSERT_TRUE(ShareWindow(editor));
    NextFrame();
  }
  EXPECT_TRUE(FrameIs(editor, kBlue, kPlace));

  TestWindow slides(kScreen, kGreen, {windowClass, title, kind});
  EXPECT_TRUE(FrameIs(slides, kGreen, kScreen));
  EXPECT_TRUE(BorderIsAt(kScreen));

  slides.Close();
  EXPECT_TRUE(FrameIs(editor, kBlue, kPlace));
  EXPECT_TRUE(BorderIsAt(FrameOf(editor).Grown(4)));
  EXPECT_THAT(recorder.Read().events, testing::Not(testing::Contains("stop")));
  EXPECT_EQ(recorder.Read().leaks, 0);
}

INSTANTIATE_TEST_SUITE_P(, SlideShowTest,
                         testing::Values(Presenter{"com.microsoft.Powerpoint Slides",
                                                   "PowerPoint Slide Show - [Plan]", "undecorated", "popup"},
                                         Presenter{"com.apple.iWork.Keynote Slides", "Plan", "popup",
                                                   "undecorated"}));

class SlideShowSwitchTest : public ApplicationShareTest {
 protected:
  const std::vector<std::string> slideShow{"class com.apple.iWork.Keynote Slides", "title Plan", "popup"};
  TestWindow editor{kPlace, kBlue, {slideShow[0], slideShow[1]}};
};

TEST_F(SlideShowSwitchTest, IsCancelledByAStop) {
  ASSERT_TRUE(ShareWindow(editor));
  TestWindow slides(kScreen, kGreen, slideShow);
  ASSERT_TRUE(WaitFor([&] { return Logged("shareNewWindow"); }));

  capture.ShareStop();
  EXPECT_TRUE(BorderIsAt({}));
  EXPECT_FALSE(Logged("run task to share new window"));
  EXPECT_THAT(recorder.Read().events, ElementsAre("start"));
}

TEST_F(SlideShowSwitchTest, IsCancelledByTheShareEndingInTheSameTick) {
  ASSERT_TRUE(ShareWindow(editor));
  TestWindow slides(kScreen, kGreen, slideShow);
  ASSERT_TRUE(FrameIs(slides, kGreen, kScreen));

  // With no way back the share queues its stop. Then the way opens, and it queues a switch behind that.
  editor.Send("minimize");
  ASSERT_TRUE(WaitFor([&] { return !platform::desktop::DescribeWindow(editor.Id())->IsOnScreen(); }));
  slides.Close();
  ASSERT_TRUE(WaitFor([&] { return recorder.Read().events.back() == "stop"; }));
  editor.Send("show");
  ASSERT_TRUE(WaitFor([&] { return Logged("to share main window"); }));

  capture.Tick();
  EXPECT_FALSE(capture.IsSharing());
  EXPECT_TRUE(BorderIsAt({}));
}

}  // namespace
}  // namespace HALVORAN_SCREENCAPTURE
