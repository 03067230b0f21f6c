/*
 * Checks how IgnoreRulesFor turns one request from JavaScript into capture rules: by process with
 * its window titles, and by a single window handle given as raw bytes.
 */
#include <gtest/gtest.h>

#include "addons/halvoran-vireo/src/share/IgnoreRules.h"
#include "platform/base/include/FixedText.h"

namespace HALVORAN_VIREO {
namespace {

using Rule = HALVORAN_SCREENCAPTURE::ScreenCapture::IgnoredWindow;

TEST(IgnoreRules, NameAProcessByEachTitleAndByItsOtherLayers) {
  const std::string tooLong(300, 'x');
  const std::vector<Rule> rules = IgnoreRulesFor(
      {.ignoreType = ShareIgnoreWindowType::kProcess, .windowPid = 77, .windowTitles = {tooLong, "B"}});

  using Summary = std::tuple<int, int, int, std::string>;
  std::vector<Summary> summaries;
  for (const Rule& rule : rules) {
    summaries.emplace_back(rule.type, rule.pid, rule.matchMode, platform::TextOf(rule.title));
  }
  // Two titles give three rules: an exact match for each, the first cut from 300 characters to
  // 256, then a layer rule that carries the last title.
  EXPECT_EQ(summaries,
            (std::vector<Summary>{{Rule::kByProcess, 77, Rule::kTitleEqual, tooLong.substr(0, 256)},
                                  {Rule::kByProcess, 77, Rule::kTitleEqual, "B"},
                                  {Rule::kByProcess, 77, Rule::kLayerDifferent, "B"}}));
}

TEST(IgnoreRules, NameAWindowOnlyByAHandleOfEightBytes) {
  const auto rulesFor = [](std::vector<char> handle,
                           ShareIgnoreWindowType type = ShareIgnoreWindowType::kWindow) {
    return IgnoreRulesFor({.ignoreType = type, .windowHandle = {handle.data(), handle.size()}});
  };
  const std::vector<char> handle{1, 2, 0, 0, 0, 0, 0, 0};

  ASSERT_EQ(rulesFor(handle).size(), 1U);
  // The handle is read with its lowest byte first: 1 + 2 * 256 = 513, which is 0x201.
  EXPECT_EQ(rulesFor(handle)[0].windowId, 0x201);
  // A type outside the known ones gives no rule, even with a good handle.
  EXPECT_TRUE(rulesFor(handle, ShareIgnoreWindowType{3}).empty());
  // No bytes, four, sixteen, and eight that are all zero: a handle of the right length must also
  // be other than 0.
  for (const auto& bad :
       {std::vector<char>(), std::vector<char>(4, 1), std::vector<char>(16, 1), std::vector<char>(8)}) {
    EXPECT_TRUE(rulesFor(bad).empty()) << bad.size();
  }
}

}  // namespace
}  // namespace HALVORAN_VIREO
