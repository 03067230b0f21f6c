#include <gtest/gtest.h>

#include "addons/halvoran-widget/src/TipsWidgetRichText.h"
#include "addons/halvoran-widget/src/TipsWindow.h"

namespace HALVORAN_WIDGET {
namespace {

/// The text with its styled link in brackets.
std::string Styled(const TipsWidgetRichText& richText) {
  const auto [before, link, after] = richText.ToRuns();
  return before.text + "[" + link.text + "]" + after.text;
}

TEST(ParseLink, PairsTheMarkersAndTakesThemAllOut) {
  const struct {
    std::wstring_view marked;
    std::wstring_view text;
    std::vector<TipsWindow::LinkNode> links;
  } cases[] = {
      {L"Click @@here@@ now", L"Click here now", {{6, 10}}},
      {L"a@@b@@c@@d@@e", L"abcde", {{1, 2}, {3, 4}}},
      {L"x@@y", L"xy", {}},
      {L"@@@@", L"", {{0, 0}}},
      {L"@@@", L"@", {}},
      {L"@@@a@b@@@", L"@a@b@", {{0, 4}}},
  };
  for (const auto& [marked, text, links] : cases) {
    const auto parsed = TipsWindow::ParseLink<wchar_t>(marked, L"@@");
    EXPECT_EQ(parsed.text, text);
    EXPECT_EQ(parsed.links, links) << std::wstring(marked);
  }
}

TEST(TipsWidgetRichText, StylesTheFirstLinkWhateverTheWidthOfItsCharacters) {
  EXPECT_EQ(Styled(TipsWidgetRichText::Parse("😀会议@@🎉é@@ and @@more@@")), "😀会议[🎉é] and more");
  EXPECT_EQ(Styled(TipsWidgetRichText::Parse("no link")), "[]no link");
  EXPECT_EQ(Styled(TipsWidgetRichText::Parse("not @@UTF-8@@ \xFF")), "[]");
}

TEST(TipsWidgetRichText, KeepsALinkWithinTheText) {
  EXPECT_EQ(Styled({L"abc", {{1, UINT64_MAX}}}), "a[bc]");
  EXPECT_EQ(Styled({L"abc", {{4, 2}}}), "abc[]");
}

}  // namespace
}  // namespace HALVORAN_WIDGET
