#include <gmock/gmock.h>

#include "platform/base/include/Clock.h"
#include "platform/desktop/include/Displays.h"
#include "platform/desktop/include/Images.h"
#include "platform/desktop/include/Windows.h"
#include "tests/support/WaitFor.h"
#include "tests/support/desktop/PrivateDesktop.h"

namespace platform::desktop {
namespace {

using namespace support;
using graphics::Image;
using testing::ElementsAre;

std::vector<WindowId> IdsOf(const std::optional<std::vector<WindowDescription>>& windows) {
  std::vector<WindowId> ids;
  for (const WindowDescription& window : windows.value()) {
    if (window.bundleId == "test-window") ids.push_back(window.id);
  }
  return ids;
}

bool Becomes(const TestWindow& window, WindowPresence presence) {
  return WaitFor([&] { return DescribeWindow(window.Id()).value().presence == presence; });
}

Image CaptureWithout(DesktopCapturer& capturer, WindowId leftOut) {
  const auto onScreen = ListOnScreenWindows().value();
  std::vector<WindowId> shown;
  for (const WindowDescription& window : onScreen) {
    if (window.id != leftOut) shown.push_back(window.id);
  }
  return capturer.Capture(MainDisplay().bounds, onScreen, shown);
}

TEST(Displays, AreMonitorsWithThePrimaryFirstAndMirrorsInactive) {
  PrivateDesktop desktop;
  const DisplayId main = desktop.SetMonitor("main", {400, 0, 400, 600}, true);
  const DisplayId left = desktop.SetMonitor("left", {0, 100, 400, 300});
  const DisplayId mirror = desktop.SetMonitor("mirror", {400, 0, 400, 600});

  EXPECT_EQ(ListDisplays().value().size(), 3);
  EXPECT_EQ(MainDisplay().id, main);
  EXPECT_THAT(FindDisplay(main).value(), testing::FieldsAre(main, Rect{400, 0, 400, 600}, true, true));
  EXPECT_THAT(FindDisplay(left).value(), testing::FieldsAre(left, Rect{0, 100, 400, 300}, false, true));
  EXPECT_THAT(FindDisplay(mirror).value(), testing::FieldsAre(mirror, testing::_, true, false));
  EXPECT_FALSE(FindDisplay(0));
}

TEST(Windows, AreDescribedWithTheirFrameAndOwner) {
  PrivateDesktop desktop;
  const Rect inside{100, 120, 200, 150};
  TestWindow window(inside, kRed, {"title Grüße 你好", "class org.example.notes Notes", "pid 4711"});

  const WindowDescription found = DescribeWindow(window.Id()).value();
  EXPECT_TRUE(found.bounds.Contains(inside));
  EXPECT_LT(found.bounds.y, inside.y - 10) << "the title bar belongs to the window";
  EXPECT_EQ(found.title, "Grüße 你好");
  EXPECT_EQ(found.bundleId, "org.example.notes");
  EXPECT_EQ(found.applicationName, "Notes");
  EXPECT_EQ(found.pid, 4711);
  EXPECT_EQ(found.layer, kNormalLayer);

  window.Send("pid 0");
  EXPECT_EQ(DescribeWindow(window.Id()).value().pid, window.Pid()) << "the server knows who made it";

  window.Close();
  EXPECT_TRUE(WaitFor([&] { return !DescribeWindow(window.Id()); }));
  EXPECT_FALSE(ActivateWindow(window.Id()));
  EXPECT_FALSE(DescribeWindow(0));
}

TEST(Windows, AreListedFrontToBackWhereverTheyAre) {
  PrivateDesktop desktop;
  const Rect place{100, 100, 200, 150};
  TestWindow wallpaper(place, kBlack, {"type DESKTOP"});
  TestWindow minimised(place, kRed);
  TestWindow elsewhere(place, kRed);
  TestWindow plain(place, kRed);
  TestWindow panel(place, kRed, {"type DOCK"});
  TestWindow menu(place, kRed, {"popup"});
  minimised.Send("minimize");
  elsewhere.Send("desktop 1");
  ASSERT_TRUE(Becomes(minimised, WindowPresence::kHidden));
  ASSERT_TRUE(Becomes(elsewhere, WindowPresence::kOnOtherDesktop));

  EXPECT_THAT(IdsOf(ListOnScreenWindows()), ElementsAre(menu.Id(), panel.Id(), plain.Id(), wallpaper.Id()));
  EXPECT_THAT(IdsOf(ListWindows()), testing::UnorderedElementsAre(menu.Id(), panel.Id(), plain.Id(),
                                                                  elsewhere.Id(), minimised.Id()));
  EXPECT_EQ(DescribeWindow(panel.Id()).value().layer, kDockLayer);
  EXPECT_EQ(DescribeWindow(menu.Id()).value().layer, kPopUpLayer);

  ASSERT_TRUE(ActivateWindow(elsewhere.Id()));
  EXPECT_TRUE(Becomes(elsewhere, WindowPresence::kOnScreen));
}

TEST(Desktop, IsUsedAgainWhenItsServerComesBack) {
  PrivateDesktop desktop;
  DesktopCapturer capturer;
  ASSERT_TRUE(CaptureWithout(capturer, 0));

  desktop.Send("kill");
  EXPECT_FALSE(ListDisplays());
  EXPECT_FALSE(ListWindows());
  EXPECT_FALSE(CurrentCursor());
  EXPECT_FALSE(capturer.Capture({0, 0, 800, 600}, {}, {}));

  desktop.Send("start");
  desktop.Send("background 0000ff");
  EXPECT_EQ(CountOf(CaptureWithout(capturer, 0), kBlue), 800 * 600);
}

TEST(DesktopCapturer, MatchesTheScreenWithAndWithoutSharedMemory) {
  for (const std::string sign : {"+", "-"}) {
    PrivateDesktop desktop({800, 600}, {sign + "extension", "MIT-SHM"});
    desktop.Send("background 336699");
    TestWindow back({-50, 100, 300, 200}, kRed, {"patch 60 20 30 40 00ff00"});
    TestWindow shaped({150, 150, 300, 200}, kBlue, {"popup", "shape 50 50 100 100"});

    DesktopCapturer capturer;
    EXPECT_TRUE(WaitFor([&] {
      const Image captured = CaptureWithout(capturer, 0);
      const Image screen = desktop.Screenshot();
      return std::equal(screen.Pixels().data, screen.Pixels().PixelAt({0, 600}), captured.Pixels().data);
    })) << sign;
  }
}

TEST(DesktopCapturer, FollowsAShapeOfThousandsOfRectanglesAsItChanges) {
  PrivateDesktop desktop;
  desktop.Send("background 336699");
  TestWindow back({50, 50, 500, 400}, kRed);
  TestWindow mesh({100, 100, 600, 400}, kBlue, {"popup", "mesh 150 100"});
  DesktopCapturer capturer;
  const auto matches = [&] {
    return WaitFor([&] {
      const Image captured = CaptureWithout(capturer, 0);
      const Image screen = desktop.Screenshot();
      return std::equal(screen.Pixels().data, screen.Pixels().PixelAt({0, 600}), captured.Pixels().data);
    });
  };
  EXPECT_TRUE(matches());
  for (const std::string_view reshape : {"mesh 100 150", "shape 10 10 300 200", "mesh 150 100"}) {
    mesh.Send("{}", reshape);
    EXPECT_TRUE(matches()) << reshape;
  }
}

TEST(DesktopCapturer, LeavesNoTraceOfAWindowInOneThatDoesNotPaint) {
  PrivateDesktop desktop;
  TestWindow hung({100, 100, 300, 200}, kBlue, {"undecorated"});
  TestWindow secret({200, 150, 400, 100}, kRed, {"popup"});
  hung.Send("freeze");

  DesktopCapturer capturer;
  const Image first = CaptureWithout(capturer, secret.Id());
  EXPECT_EQ(CountOf(first, kRed), 0);
  EXPECT_EQ(BoundsOf(first, kBlue), (Rect{100, 100, 300, 200}));

  // The pixels of a new window start as a copy of the screen, which it then never paints over.
  TestWindow late({450, 100, 300, 200}, kGreen, {"popup", "freeze"});
  secret.Send("raise");
  for (const auto end = MonotonicMs() + 500; MonotonicMs() < end;) {
    ASSERT_EQ(CountOf(CaptureWithout(capturer, secret.Id()), kRed), 0);
  }

  // So do those of a window that has been away between two pictures.
  late.Send("hide");
  late.Send("show");
  EXPECT_EQ(CountOf(CaptureWithout(capturer, secret.Id()), kRed), 0);
  EXPECT_EQ(desktop.PixelAt({500, 200}), kRed) << "the user still sees it";
}

// A window that comes over a left-out one starts with a copy of it, and so does one that grows over it. No
// time that its application is given to paint makes that copy safe to show.
TEST(DesktopCapturer, LeavesNoTraceOfAWindowInOneAboveItThatPaintsLateOrNever) {
  PrivateDesktop desktop;
  TestWindow secret({200, 150, 300, 200}, kRed, {"popup"});
  DesktopCapturer capturer;
  int frames = 0;
  int leaks = 0;
  const auto capture = [&] {
    const Image frame = CaptureWithout(capturer, secret.Id());
    ++frames;
    leaks += CountOf(frame, kRed) > 0;
    return frame;
  };
  const auto watch = [&](int64_t ms) {
    for (const auto end = MonotonicMs() + ms; MonotonicMs() < end;) capture();
  };
  capture();

  struct Case {
    std::string_view name;
    Rect place;
    /// Steps by which it is moved and grown over the left-out window after it has appeared.
    int steps = 0;
    bool paintsLate = false;
  };
  for (const Case& test :
       {Case{"never paints", {250, 200, 300, 200}}, Case{"moved and resized", {550, 400, 100, 80}, 5},
        Case{"paints late", {250, 200, 300, 200}, 0, true}}) {
    frames = leaks = 0;
    TestWindow fresh(test.place, kGreen, {"popup", "freeze"});
    watch(600);
    for (int step = 1; step <= test.steps; ++step) {
      fresh.SetGeometry({test.place.x - 80 * step, test.place.y - 50 * step, test.place.width + 70 * step,
                         test.place.height + 50 * step});
      watch(150);
    }
    watch(600);
    if (test.paintsLate) {
      fresh.Send("thaw");
      EXPECT_TRUE(WaitFor([&] { return ColorAt(capture(), {300, 250}) == kGreen; })) << test.name;
    }
    EXPECT_EQ(leaks, 0) << test.name << ", of " << frames << " frames";
  }
}

// Between two pictures, a left-out window passes where one window appears and another is resized twice, which
// end with a copy of it in their pixels.
TEST(DesktopCapturer, LeavesNoTraceOfAWindowThatPassedBetweenTwoPictures) {
  PrivateDesktop desktop;
  TestWindow secret({50, 50, 200, 150}, kRed, {"popup"});
  TestWindow resized({500, 350, 200, 150}, kGreen, {"popup", "freeze"});
  DesktopCapturer capturer;
  ASSERT_EQ(CountOf(CaptureWithout(capturer, secret.Id()), kRed), 0);

  secret.SetGeometry({300, 200, 200, 150});
  resized.SetGeometry({250, 150, 300, 250});
  resized.SetGeometry({250, 150, 200, 150});
  TestWindow fresh({320, 220, 150, 100}, kBlue, {"popup", "freeze"});
  secret.SetGeometry({50, 50, 200, 150});
  ASSERT_EQ(desktop.PixelAt({305, 205}), kRed) << "the user sees a copy in the resized window";
  ASSERT_EQ(desktop.PixelAt({400, 300}), kRed) << "and in the new one";
  EXPECT_EQ(CountOf(CaptureWithout(capturer, secret.Id()), kRed), 0);
}

TEST(DesktopCapturer, BlendsTranslucentWindowsOnlyWhenTheUserSeesThemSo) {
  PrivateDesktop desktop;
  TestWindow back({100, 100, 200, 200}, kBlue);
  TestWindow glass({100, 100, 200, 200}, kRed, {"popup", "property _NET_WM_WINDOW_OPACITY 2155905152"});
  DesktopCapturer capturer;
  EXPECT_EQ(ColorAt(CaptureWithout(capturer, 0), {200, 200}), kRed);
  back.Send("compositor");
  EXPECT_TRUE(WaitFor([&] { return ColorAt(CaptureWithout(capturer, 0), {200, 200}) == 0x80007F; }));
}

TEST(DesktopCapturer, NeverDrawsIntoAPictureThatIsStillHeld) {
  PrivateDesktop desktop;
  TestWindow window({100, 100, 200, 200}, kRed);
  DesktopCapturer capturer;
  const Image held = CaptureWithout(capturer, 0);
  window.Send("color 0000ff");
  EXPECT_EQ(ColorAt(CaptureWithout(capturer, 0), {200, 200}), kBlue);
  EXPECT_EQ(ColorAt(held, {200, 200}), kRed);
}

// Pictures take turns in two stores, and each store is drawn only where it no longer shows the screen.
TEST(DesktopCapturer, KeepsEveryStoreUpToDateWhileOnlyPartsOfTheScreenChange) {
  PrivateDesktop desktop({800, 600});
  TestWindow still({50, 50, 200, 200}, kRed);
  TestWindow changing({350, 100, 300, 200}, kBlue);
  DesktopCapturer capturer;
  const auto takeAndCompare = [&] {
    Image screen;
    Image picture;
    const bool matches = WaitFor([&] {
      screen = desktop.Screenshot();
      picture = CaptureWithout(capturer, 0);
      return std::equal(screen.Pixels().data, screen.Pixels().PixelAt({0, 600}), picture.Pixels().data);
    });
    return std::pair(matches, picture);
  };

  auto [matches, held] = takeAndCompare();
  ASSERT_TRUE(matches);
  for (const Color color : {kGreen, kYellow, kWhite}) {
    changing.Send("color {:06x}", color);
    ASSERT_TRUE(WaitFor([&] { return desktop.PixelAt({500, 200}) == color; }));
    // Taken while the one before is held, so in the other store, which has missed some changes.
    auto [nextMatches, next] = takeAndCompare();
    EXPECT_TRUE(nextMatches) << std::hex << color;
    EXPECT_EQ(ColorAt(next, {500, 200}), color);
    held = next;
  }

  // Whoever holds a picture may draw into it, and says where.
  const Rect scribble{100, 100, 30, 30};
  Fill(held.Pixels().Crop(scribble), kBlack);
  capturer.Overdrawn(scribble);
  const uint8_t* const scribbled = std::exchange(held, {}).Pixels().data;
  for (int turn = 0; turn < 2 && held.Pixels().data != scribbled; ++turn) held = CaptureWithout(capturer, 0);
  ASSERT_EQ(held.Pixels().data, scribbled) << "the memory is used again";
  EXPECT_EQ(ColorAt(held, {110, 110}), kRed);
}

// A picture of a still screen changes nowhere, one after a pop-up came or went only where it lies, and one
// after a new background everywhere that it shows.
TEST(DesktopCapturer, ChangesOnlyWhereTheScreenDid) {
  PrivateDesktop desktop;
  desktop.Send("background 336699");
  TestWindow window({100, 100, 200, 150}, kRed);
  DesktopCapturer capturer;
  const auto changesWithin = [&](const Rect& bounds) {
    CaptureWithout(capturer, 0);
    const auto changes = capturer.Changes();
    return std::ranges::all_of(changes, [&](const Rect& part) { return bounds.Contains(part); });
  };
  ASSERT_TRUE(WaitFor([&] { return changesWithin({}); }));
  for (const auto end = MonotonicMs() + 1500; MonotonicMs() < end;) ASSERT_TRUE(changesWithin({}));

  const Rect popupBounds{400, 300, 100, 80};
  TestWindow popup(popupBounds, kGreen, {"popup"});
  EXPECT_TRUE(WaitFor([&] {
    EXPECT_TRUE(changesWithin(popupBounds));
    return ColorAt(CaptureWithout(capturer, 0), {450, 340}) == kGreen;
  }));
  popup.Send("hide");
  EXPECT_TRUE(WaitFor([&] {
    EXPECT_TRUE(changesWithin(popupBounds));
    return ColorAt(CaptureWithout(capturer, 0), {450, 340}) == 0x336699;
  }));

  desktop.Send("background 204060");
  EXPECT_TRUE(WaitFor([&] {
    const Image picture = CaptureWithout(capturer, 0);
    return ColorAt(picture, {10, 10}) == 0x204060 && ColorAt(picture, {450, 340}) == 0x204060;
  }));
  EXPECT_EQ(ColorAt(CaptureWithout(capturer, 0), {200, 200}), kRed);
}

TEST(ApplicationIcon, IsTheBestFitOfThoseThatAreWhole) {
  PrivateDesktop desktop;
  TestWindow window({100, 100, 200, 150}, kRed, {"popup"});
  EXPECT_FALSE(ApplicationIcon(window.Id(), 2));

  // One pixel, two half-transparent white ones, three, and then a size without its pixels.
  window.Send("property _NET_WM_ICON 1 1 0  2 1 {0} {0}  3 1 0 0 0  4294967295 4294967295 0", 0x80FFFFFF);
  EXPECT_EQ(ApplicationIcon(window.Id(), 100).GetSize(), (Size{3, 1}));
  EXPECT_EQ(CountOf(ApplicationIcon(window.Id(), 2), 0x808080), 2);
}

}  // namespace
}  // namespace platform::desktop
