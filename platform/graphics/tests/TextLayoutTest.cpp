/*
 * Draws short texts onto transparent images and reads back the alpha and colour of the result. The
 * image is exactly as large as the layout says, so the text must also land inside its own size.
 */
#include <gtest/gtest.h>

#include "platform/graphics/include/TextLayout.h"
#include "tests/support/desktop/Pixels.h"

namespace platform::graphics {
namespace {

using namespace support;

TEST(TextLayout, DrawsEachRunInItsOwnColourAndOpacity) {
  const TextLayout::Style style{.font = "sans-serif", .fontSize = 40, .maxWidth = 400, .maxLines = 1};
  const std::pair<Color, int> cases[] = {
      {{1, 0, 0, 1}, 255},
      {{1, 0, 0, 0.5}, 128},
      {{1, 0, 0, 0}, 0},
      {{2, -1, 0, 7}, 255},  // out of range: as near as a colour can be
  };
  for (const auto& [color, alpha] : cases) {
    const TextRun runs[] = {{"MWM", color}};
    const TextLayout text(runs, style);
    const Image target(text.GetSize());
    text.Draw(target.Pixels(), {});
    int densest = 0;
    for (int y = 0; y < target.GetSize().height; ++y) {
      // Edges of letters are only partly covered, so the highest alpha, found inside a thick
      // stroke, stands for the run's opacity.
      for (int x = 0; x < target.GetSize().width; ++x) densest = std::max(densest, AlphaAt(target, {x, y}));
    }
    EXPECT_NEAR(densest, alpha, 2) << color.alpha;
    if (alpha == 255) {
      EXPECT_GT(CountOf(target, kRed), 0);
    }
  }
}

}  // namespace
}  // namespace platform::graphics
