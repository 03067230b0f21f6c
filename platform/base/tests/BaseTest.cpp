#include <gtest/gtest.h>

#include <array>

#include "platform/base/include/FixedText.h"
#include "platform/base/include/Geometry.h"
#include "platform/base/include/ListDiff.h"

namespace platform {
namespace {

TEST(FixedText, CutsBetweenCharactersAndReadsNoFurtherThanItsField) {
  std::array<char, 5> field{'f', 'u', 'l', 'l', '!'};
  EXPECT_EQ(TextOf(field), "full!");
  for (const auto& [text, kept] : {std::pair{"abcdef", "abcd"}, {"ab€", "ab"}, {"a€b", "a€"}, {"", ""}}) {
    CopyText(field, text);
    EXPECT_EQ(TextOf(field), kept);
  }
}

TEST(ListDiff, ComparesByKeyAndKeepsEachListsOrder) {
  using Item = std::pair<int, char>;
  const auto diff =
      DiffLists<Item>({{3, 'a'}, {2, 'a'}, {1, 'a'}}, {{5, 'b'}, {2, 'b'}, {4, 'b'}}, &Item::first);
  EXPECT_EQ(diff.added, (std::vector<Item>{{5, 'b'}, {4, 'b'}}));
  EXPECT_EQ(diff.removed, (std::vector<Item>{{3, 'a'}, {1, 'a'}}));
}

TEST(ScaledToFit, KeepsTheShapeAndMeetsTheLimitingBoundExactly) {
  const struct {
    Size shape, bounds, fitted;
  } cases[] = {
      {{1920, 1080}, {1280, 720}, {1280, 720}}, {{2148, 1208}, {1920, 1080}, {1920, 1079}},
      {{640, 480}, {320, 180}, {240, 180}},     {{320, 180}, {640, 480}, {640, 360}},
      {{16384, 1}, {640, 480}, {640, 0}},       {{0, 480}, {640, 480}, {}},
  };
  for (const auto& [shape, bounds, fitted] : cases) {
    EXPECT_EQ(ScaledToFit(shape, bounds), fitted) << shape.width << 'x' << shape.height;
  }
}

}  // namespace
}  // namespace platform
