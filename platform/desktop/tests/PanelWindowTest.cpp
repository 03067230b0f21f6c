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

TEST(PanelWindow, IsLostWithItsServerAndStaysSafeToUse) {
  PrivateDesktop desktop;
  const Image picture({301, 200});
  Fill(picture.Pixels(), kRed);
  int losses = 0;
  const auto window = PanelWindow::Create(
      picture, [&](const PanelWindow::Event& event) { losses += event.kind == PanelWindow::Event::kLost; });
  ASSERT_TRUE(window);
  window->ShowOnTop();

  desktop.Send("kill");
  ASSERT_TRUE(WaitFor([&] {
    PumpEvents();
    return losses > 0;
  }));
  // This width once made the rows per request come out negative for a connection that had gone.
  window->SetImage(picture);
  window->Move({10, 10});
  window->ShowOnTop();
  PumpEvents();
  EXPECT_EQ(losses, 1);
}

}  // namespace
}  // namespace platform::desktop
