#include <gtest/gtest.h>

#include "platform/desktop/include/EventPump.h"
#include "platform/desktop/include/PanelWindow.h"
#include "tests/support/WaitFor.h"
#include "tests/support/desktop/PrivateDesktop.h"

namespace platform::desktop {
namespace {

using namespace support;
using graphics::Image;

TEST(PanelWindow, ShowsAPictureLargerThanTheServerTakesInOneRequest) {
  PrivateDesktop desktop;
  // Sixteen megabytes and more: beyond what even a big request may carry.
  const Image picture({2100, 2100});
  Fill(picture.Pixels(), kRed);
  Fill(picture.Pixels().Crop({0, 2000, 2100, 100}), kBlue);
  bool isLost = false;
  const auto window = PanelWindow::Create(
      picture, [&](const PanelWindow::Event& event) { isLost |= event.kind == PanelWindow::Event::kLost; });
  ASSERT_TRUE(window);
  window->Move({-100, -1500});
  window->ShowOnTop();
  EXPECT_TRUE(WaitFor([&] { return desktop.PixelAt({400, 450}) == kRed; }));
  EXPECT_EQ(desktop.PixelAt({400, 550}), kBlue) << "the last rows arrive too";
  PumpEvents();
  EXPECT_FALSE(isLost);
}

}  // namespace
}  // namespace platform::desktop
