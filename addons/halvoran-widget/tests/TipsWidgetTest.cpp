#include <gmock/gmock.h>

#include <algorithm>

#include "addons/halvoran-widget/src/Log.h"
#include "addons/halvoran-widget/src/TipsWidget.h"
#include "platform/desktop/include/Windows.h"
#include "tests/support/Files.h"
#include "tests/support/WaitFor.h"
#include "tests/support/desktop/PrivateDesktop.h"

namespace HALVORAN_WIDGET {
namespace {

using platform::Point;
using platform::Rect;
using testing::HasSubstr;

/// Whether the server has a window mapped exactly there.
bool IsMapped(const Rect& bounds) {
  const auto windows = platform::desktop::ListOnScreenWindows().value();
  return std::ranges::any_of(windows, [&](const auto& window) { return window.bounds == bounds; });
}

TEST(TipsWidget, HiddenIsOffTheScreenUntilItIsShownAgain) {
  support::PrivateDesktop desktop;
  const support::TempDir logs;
  kLog.Create(0, logs.Path());
  TipsWidget widget(
      TipsWidgetRichText::Parse("Sharing has @@stopped@@"), {.maxWidth = 243, .maxLineCount = 3}, [] {},
      [] {});
  ASSERT_TRUE(widget.HasWindow());
  widget.SetPosition({200, 150});
  const Rect bounds = Rect::At({200, 150}, widget.GetSize());
  // Inside the rounded corners, on the background left of the text.
  const Point inside{bounds.x + 6, bounds.y + bounds.height / 2};
  const support::Color before = desktop.PixelAt(inside);

  widget.Show();
  EXPECT_TRUE(IsMapped(bounds));
  EXPECT_TRUE(support::WaitFor([&] { return desktop.PixelAt(inside) != before; }));

  widget.Hide();
  EXPECT_FALSE(IsMapped(bounds));
  EXPECT_TRUE(support::WaitFor([&] { return desktop.PixelAt(inside) == before; }));
  EXPECT_THAT(
      support::ReadLogs(logs.Path()),
      testing::ContainsRegex("entry .*TipsWidget::Hide\\(\\)\n.*exit .*TipsWidget::Hide\\(\\), cost"));

  widget.Show();
  EXPECT_TRUE(IsMapped(bounds));
  widget.Close();
  EXPECT_FALSE(IsMapped(bounds));
}

TEST(TipsWidget, KeepsItsFrameFromTheBottomOfTheMainDisplayAndAnswersFromTheTop) {
  support::PrivateDesktop desktop({800, 900});
  const support::TempDir logs;
  kLog.Create(0, logs.Path());
  TipsWidget widget(
      TipsWidgetRichText::Parse("Recording has started"), {.maxWidth = 243, .maxLineCount = 3}, [] {}, [] {});
  ASSERT_TRUE(widget.HasWindow());
  const int height = widget.GetSize().height;
  const int bottom = 900 - 150 - height;

  widget.SetPosition({350, 150});
  EXPECT_EQ(widget.GetPosition(), (Point{350, 150}));
  widget.Show();
  EXPECT_TRUE(IsMapped(Rect::At({350, 150}, widget.GetSize())));
  const std::string log = support::ReadLogs(logs.Path());
  const auto line = [](const std::string& text) { return testing::ContainsRegex(text); };
  EXPECT_THAT(log, line("entry .*TipsWidget::TopLeftOriginToBottomLeftOrigin"));
  EXPECT_THAT(log, line("main display x:0, y:0, width:800, height:900"));
  EXPECT_THAT(log,
              line("x:350, y:" + std::to_string(150 + height) + " -> x:350, y:" + std::to_string(bottom)));
  EXPECT_THAT(log, line("setFrameOrigin x:350, y:" + std::to_string(bottom)));
  EXPECT_THAT(log, line("frame.origin x:350, y:" + std::to_string(bottom)));
  EXPECT_THAT(log, line("entry .*TipsWidget::BottomLeftOriginToTopLeftOrigin"));
  EXPECT_THAT(log, line("x:350, y:" + std::to_string(900 - 150) + " -> x:350, y:150"));

  // The same frame is elsewhere from the top once the main display has another height.
  desktop.SetMonitor("main", {0, 0, 800, 700}, true);
  EXPECT_EQ(widget.GetPosition(), (Point{350, 150 - 200}));
}

TEST(TipsWidget, APositionAtTheEdgeOfTheCoordinatesStaysThere) {
  const support::PrivateDesktop desktop({800, 600});
  TipsWidget widget(
      TipsWidgetRichText::Parse("Far away"), {.maxWidth = 243, .maxLineCount = 3}, [] {}, [] {});
  ASSERT_TRUE(widget.HasWindow());
  widget.SetPosition({INT32_MAX, INT32_MIN + 1});
  EXPECT_EQ(widget.GetPosition().x, INT32_MAX);
  widget.SetPosition({INT32_MIN, INT32_MAX});
  EXPECT_EQ(widget.GetPosition(), (Point{INT32_MIN, INT32_MAX - widget.GetSize().height}));
}

}  // namespace
}  // namespace HALVORAN_WIDGET
