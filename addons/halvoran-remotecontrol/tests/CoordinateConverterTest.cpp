#include <gtest/gtest.h>

#include "addons/halvoran-remotecontrol/src/CoordinateConverter.h"
#include "tests/support/desktop/PrivateDesktop.h"

namespace HALVORAN_REMOTECONTROL {
namespace {

struct Point {
  int32_t x;
  int32_t y;
  bool operator==(const Point&) const = default;
  friend std::ostream& operator<<(std::ostream& out, const Point& point) {
    return out << point.x << ", " << point.y;
  }
};

TEST(CoordinateConverterClient, MovesToTheViewportAndTellsWhetherThePointIsOnIt) {
  CoordinateConverterClient converter({.x = 0, .y = 0}, {.width = 1, .height = 1});
  converter.Set({.x = 100, .y = 50}, {.width = 800, .height = 600});
  const struct {
    Point window, viewport;
    bool inside;
  } cases[] = {
      {{100, 50}, {0, 0}, true},
      {{900, 650}, {800, 600}, true},
      {{99, 300}, {-1, 250}, false},
      {{901, 300}, {801, 250}, false},
  };
  for (const auto& [window, viewport, inside] : cases) {
    Point point = window;
    EXPECT_EQ(converter.WindowToViewport(point.x, point.y), inside) << window.x << ", " << window.y;
    EXPECT_EQ(point, viewport);
  }
}

TEST(CoordinateConverterHost, ScalesBothAxesAsTheWidthsDoAndRefusesAnEmptyViewport) {
  const support::PrivateDesktop desktop({1280, 720});
  EXPECT_EQ(CoordinateConverterHost::SetLocalScreenSize().width, 1280);
  EXPECT_EQ(CoordinateConverterHost::SetLocalScreenSize().height, 720);

  auto converter = CoordinateConverterHost::Create({.width = 640, .height = 100});
  ASSERT_TRUE(converter);
  const struct {
    RectangularAreaSize viewport, screen;
    Point from, to;
  } cases[] = {
      {{960, 1}, {1920, 1080}, {10, 7}, {20, 14}},
      {{1000, 1000}, {1440, 900}, {3, 3}, {4, 4}},
      {{0, 600}, {1920, 1080}, {3, 3}, {4, 4}},  // refused: the last factor stays
      {{800, 0}, {1920, 1080}, {3, 3}, {4, 4}},
      // The far edges belong to the picture, but the last column and row are the screen's.
      {{800, 600}, {1920, 1080}, {800, 600}, {1919, 1079}},
      {{800, 600}, {1920, 1080}, {799, 449}, {1917, 1077}},
  };
  for (const auto& [viewport, screen, from, to] : cases) {
    EXPECT_EQ(converter->Set(viewport, screen), viewport.width != 0 && viewport.height != 0);
    Point point = from;
    converter->ViewportToScreen(point.x, point.y);
    EXPECT_EQ(point, to) << viewport.width << " on " << screen.width;
  }
  EXPECT_FALSE(CoordinateConverterHost::Create({.width = 0, .height = 10}));
}

TEST(CoordinateConverterHost, TakesThePositionsOnTheViewportAsTheClientDoes) {
  const support::PrivateDesktop desktop({1280, 720});
  auto converter = CoordinateConverterHost::Create({.width = 800, .height = 600});
  ASSERT_TRUE(converter);
  const struct {
    Point position;
    bool inside;
  } cases[] = {
      {{0, 0}, true}, {{800, 600}, true}, {{801, 300}, false}, {{400, -1}, false}, {{1200, 150}, false}};
  for (const auto& [position, inside] : cases) {
    EXPECT_EQ(converter->IsOnViewport(position.x, position.y), inside) << position.x << ", " << position.y;
  }
}

}  // namespace
}  // namespace HALVORAN_REMOTECONTROL
