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

}  // namespace
}  // namespace HALVORAN_WIDGET
