#include "addons/halvoran-widget/src/TipsWidgetRichText.h"

#include "addons/halvoran-widget/src/TipsWindow.h"
#include "libs/halvoran-common/src/StringUtil.h"

namespace HALVORAN_WIDGET {
namespace {

namespace StringUtil = HALVORAN_COMMON::StringUtil;
using platform::graphics::Color;

constexpr Color kTextColor = Color::FromBytes(245, 246, 248);
constexpr Color kLinkColor = Color::FromBytes(62, 106, 252);
constexpr double kKerning = 0.2;

}  // namespace

TipsWidgetRichText TipsWidgetRichText::Parse(std::string_view markedText) {
  auto parsed = TipsWindow::ParseLink<wchar_t>(StringUtil::Utf8ToUnicode(markedText), L"@@");
  TipsWidgetRichText richText{.text = std::move(parsed.text)};
  for (const auto& [start, end] : parsed.links) {
    richText.links.push_back({static_cast<uint64_t>(start), static_cast<uint64_t>(end - start)});
  }
  return richText;
}

std::array<platform::graphics::TextRun, 3> TipsWidgetRichText::ToRuns() const {
  // The text is split before it is converted, so a range means the same whatever its characters' widths.
  std::wstring_view rest = text;
  const auto take = [&rest](uint64_t count) {
    const std::wstring_view taken = rest.substr(0, count);
    rest.remove_prefix(taken.size());
    return StringUtil::UnicodeToUtf8(taken);
  };
  const LinkNode link = links.empty() ? LinkNode() : links.front();
  return {{
      {take(link.location), kTextColor, kKerning},
      {take(link.length), kLinkColor},
      {take(rest.size()), kTextColor, kKerning},
  }};
}

}  // namespace HALVORAN_WIDGET
