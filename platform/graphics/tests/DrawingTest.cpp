/*
 * Checks fitting, scaling, blending and PNG encoding on small pictures of plain colours. Most
 * tests fill part of an image, run one operation and compare the bounds or the count of a colour
 * with exact numbers. Only the test of fine lines allows a tolerance, since filters round
 * differently.
 */
#include <gtest/gtest.h>

#include "platform/graphics/include/Drawing.h"
#include "platform/graphics/include/Png.h"
#include "tests/support/desktop/Pixels.h"

namespace platform::graphics {
namespace {

using namespace support;

TEST(FitWithin, KeepsTheAspectRatioAndTruncates) {
  // For 3440x1440 the width limit decides: 1440 * 1920 / 3440 is 803.7, cut to 803. For 1080x1920
  // it is the height: 1080 * 1080 / 1920 is 607.5, cut to 607.
  const std::pair<Size, Size> cases[] = {
      {{1440, 900}, {1440, 900}},   {{1920, 1080}, {1920, 1080}}, {{2560, 1440}, {1920, 1080}},
      {{3440, 1440}, {1920, 803}},  {{1920, 1200}, {1728, 1080}}, {{1080, 1920}, {607, 1080}},
      {{1921, 1080}, {1920, 1079}}, {{2148, 1208}, {1919, 1079}}, {{2148, 1080}, {1919, 964}},
      {{0, 1080}, {0, 0}},
  };
  for (const auto& [size, fitted] : cases) EXPECT_EQ(FitWithin(size, 1920, 1080), fitted);
  // With no real limit on the first side, the second alone decides. The huge value must not
  // overflow on the way.
  EXPECT_EQ(FitWithin({4000, 2000}, UINT64_MAX, 1000), (Size{2000, 1000}));
}

TEST(DrawScaled, FillsItsTargetToTheEdgesAndNothingElse) {
  const Image source({40, 40});
  Fill(source.Pixels(), kRed);
  // The sizes reach each path of DrawScaled: a plain copy, repeated halving, enlarging, and
  // growing in one direction while shrinking in the other.
  for (const Size size : {Size{40, 40}, Size{7, 3}, Size{1, 1}, Size{90, 90}, Size{90, 10}}) {
    const Image target({100, 100});
    const Rect place = Rect::At({5, 6}, size);
    ASSERT_TRUE(DrawScaled(source.Pixels(), target.Pixels().Crop(place)));
    EXPECT_EQ(BoundsOf(target, kRed), place);
    // The target starts out zeroed, so a pixel written outside `place` would lower this count.
    EXPECT_EQ(CountOf(target, kBlack), 100 * 100 - size.Area());
  }
  // The crop begins just past the right edge of the 40 pixel wide picture, so nothing is left to
  // draw into.
  EXPECT_FALSE(DrawScaled(source.Pixels(), source.Pixels().Crop({40, 0, 5, 5})));
  EXPECT_FALSE(DrawScaled({}, source.Pixels()));
}

TEST(DrawScaled, TurnsFineLinesGrey) {
  const Image lines({700, 70});
  for (int x = 0; x < 700; x += 2) Fill(lines.Pixels().Crop({x, 0, 1, 70}), kWhite);
  const Image small({100, 10});
  ASSERT_TRUE(DrawScaled(lines.Pixels(), small.Pixels()));
  // Half the columns are white, so an even average is about 0x80. A filter that skipped columns
  // would give stripes nearer to 0 or 0xFF.
  for (int x = 0; x < 100; ++x) EXPECT_NEAR(ColorAt(small, {x, 5}) & 0xFF, 0x80, 16) << x;
}

TEST(DrawOver, LetsTheTargetShowThrough) {
  const Image source({4, 4});
  // The right half stays transparent, and there the blue must survive.
  Fill(source.Pixels().Crop({0, 0, 2, 4}), kRed);
  const Image target({4, 4});
  Fill(target.Pixels(), kBlue);
  ASSERT_TRUE(DrawOver(source.Pixels(), target.Pixels()));
  EXPECT_EQ(BoundsOf(target, kRed), (Rect{0, 0, 2, 4}));
  EXPECT_EQ(BoundsOf(target, kBlue), (Rect{2, 0, 2, 4}));
}

TEST(EncodePng, KeepsColoursAndTransparency) {
  const Image image({9, 5});
  // Three different channel values, so that swapped channels would show.
  Fill(image.Pixels().Crop({1, 2, 3, 2}), 0x102030);
  const std::vector<uint8_t> file = EncodePng(image.Pixels());
  const Image decoded = DecodePng(std::string(file.begin(), file.end()));
  ASSERT_EQ(decoded.GetSize(), image.GetSize());
  EXPECT_EQ(BoundsOf(decoded, 0x102030), (Rect{1, 2, 3, 2}));
  EXPECT_EQ(AlphaAt(decoded, {0, 0}), 0);
}

}  // namespace
}  // namespace platform::graphics
