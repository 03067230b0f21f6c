#include <cstdlib>

#include "addons/halvoran-widget/src/TipsWidgetRichText.h"
#include "libs/halvoran-common/src/StringUtil.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string marked(data, data + size);
  const auto richText = HALVORAN_WIDGET::TipsWidgetRichText::Parse(marked);

  uint64_t previousEnd = 0;
  for (const auto& [location, length] : richText.links) {
    if (location < previousEnd || location + length > richText.text.size()) std::abort();
    previousEnd = location + length;
  }

  // The runs together are the text, less its markers and nothing else.
  std::string expected = HALVORAN_COMMON::StringUtil::Utf8ToUnicode(marked).empty() ? "" : marked;
  for (size_t at = expected.find("@@"); at != std::string::npos; at = expected.find("@@")) {
    expected.erase(at, 2);
  }
  const auto [before, link, after] = richText.ToRuns();
  if (before.text + link.text + after.text != expected) std::abort();
  return 0;
}
