#include <gtest/gtest.h>

#include <array>

#include "platform/base/include/FixedText.h"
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

}  // namespace
}  // namespace platform
