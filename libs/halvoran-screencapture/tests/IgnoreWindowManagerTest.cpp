/*
 * Checks which windows the ignore rules match, using fixed descriptions in place of a display.
 * OfProcess builds rules for process 77, and IgnoredBy asks a manager about five sample windows
 * and returns the numbers of those it ignores. Expectations are therefore lists of window numbers
 * in sample order.
 */
#include <gmock/gmock.h>

#include "libs/halvoran-screencapture/src/IgnoreWindowManager.h"
#include "libs/halvoran-screencapture/src/Log.h"
#include "tests/support/Files.h"

namespace HALVORAN_SCREENCAPTURE {
namespace {

using Rule = ScreenCapture::IgnoredWindow;
using enum Rule::MatchMode;

// The title must fit the rule's field. It is copied without a terminator, so 256 characters fill
// the field to its end.
Rule OfProcess(Rule::MatchMode mode, std::string_view title = "", int layer = 0) {
  Rule rule{.type = Rule::kByProcess, .matchMode = mode, .pid = 77, .layer = layer};
  std::ranges::copy(title, rule.title.begin());
  return rule;
}

std::vector<WindowId> IgnoredBy(const IgnoreWindowManager& manager) {
  // The samples cover the edges: a missing title, a negative layer, a title as long as the rule's
  // field, a number above the signed 32-bit range, and another process with an equal title.
  const WindowDescription windows[] = {
      {.id = 1, .layer = 0, .title = "Chat", .pid = 77},
      {.id = 2, .layer = 3, .title = "Chat room", .pid = 77},
      {.id = 3, .layer = -1, .pid = 77},
      {.id = 4, .layer = 0, .title = std::string(256, 'x'), .pid = 77},
      {.id = 0x80000005, .layer = 3, .title = "Chat", .pid = 78},
  };
  std::vector<WindowId> ids;
  for (const WindowDescription& window : windows) {
    if (manager.IsWindowIgnoredWhenDesktopCapture(window)) ids.push_back(window.id);
  }
  return ids;
}

TEST(IgnoreWindowManager, MatchesByNumberOrByProcessTitleAndLayer) {
  // The first rule names process 77 but finds the window of process 78, so a rule by number
  // ignores the process. A title of 256 characters counts as empty: window 4 matches the empty
  // title and not its own text. An unknown mode or type matches nothing, even where number and
  // process fit.
  const std::pair<Rule, std::vector<WindowId>> cases[] = {
      {{.windowId = 0x80000005, .pid = 77}, {0x80000005}},
      {OfProcess(kEveryWindow), {1, 2, 3, 4}},
      {OfProcess(kTitleEqual, "Chat"), {1}},
      {OfProcess(kTitleEqual, "chat"), {}},
      {OfProcess(kTitleEqual, ""), {3, 4}},
      {OfProcess(kTitleEqual, std::string(256, 'x')), {}},
      {OfProcess(kLayerEqual, "", 3), {2}},
      {OfProcess(kLayerDifferent), {2, 3}},
      {OfProcess(kLayerBelow), {3}},
      {OfProcess(kLayerAbove), {2}},
      {OfProcess(Rule::MatchMode{6}), {}},
      {{.type = Rule::Type{2}, .windowId = 1, .pid = 77}, {}},
  };
  for (const auto& [rule, ignored] : cases) {
    // A new manager for each case keeps earlier rules from adding their matches.
    IgnoreWindowManager manager;
    manager.AddIgnoreWindow(rule);
    EXPECT_EQ(IgnoredBy(manager), ignored) << "mode " << rule.matchMode;
  }
}

TEST(IgnoreWindowManager, HoldsARuleOnceAndRemovesOnlyItsEqual) {
  IgnoreWindowManager manager;
  manager.AddIgnoreWindowByHandle(1);
  // The list is added to the rule for window 1 and doesn't replace it. Its two equal rules are
  // held as one, so the single removal below is enough.
  manager.SetIgnoreWindow({OfProcess(kLayerAbove, "Chat"), OfProcess(kLayerAbove, "Chat")});
  // The title differs, so nothing is removed, although this mode matches by layer and never looks
  // at the title.
  manager.RemoveIgnoreWindow(OfProcess(kLayerAbove, "Mail"));
  EXPECT_THAT(IgnoredBy(manager), testing::ElementsAre(1, 2));
  // Titles are compared up to the first zero character, so this equals "Chat". The explicit length
  // of 9 carries the text behind the zero into the rule.
  manager.RemoveIgnoreWindow(OfProcess(kLayerAbove, std::string_view("Chat\0rest", 9)));
  EXPECT_THAT(IgnoredBy(manager), testing::ElementsAre(1));
  manager.ClearIgnoreWindow();
  EXPECT_THAT(IgnoredBy(manager), testing::ElementsAre());
}

TEST(IgnoreWindowManager, LogsATitleThatFillsItsFieldAndNothingBehindIt) {
  const support::TempDir logs;
  kLog.Create(0, logs.Path());
  const std::string title(256, 'x');
  // The title has no terminator, and the layer 0x41414141 has no zero byte that could end a read
  // running past the title. The log must show exactly 256 characters and then the layer in
  // decimal, 1094795585.
  IgnoreWindowManager().AddIgnoreWindow(OfProcess(kTitleEqual, title, 0x41414141));
  EXPECT_THAT(support::ReadLogs(logs.Path()),
              testing::HasSubstr("ignore window:1,0,1,77," + title + ",1094795585\n"));
}

}  // namespace
}  // namespace HALVORAN_SCREENCAPTURE
