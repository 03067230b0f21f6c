#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics/include/TextLayout.h"

namespace HALVORAN_WIDGET {

/// A tip's text without its markers, and where its links are.
struct TipsWidgetRichText {
  /// Counted in code points.
  struct LinkNode {
    uint64_t location = 0;
    uint64_t length = 0;
  };

  /// Reads UTF-8 text whose links are marked with "@@". Text that is not valid UTF-8 reads as empty.
  static TipsWidgetRichText Parse(std::string_view markedText);

  /// The text before the first link, that link, and the rest, each in its style. Further links are plain
  /// text.
  std::array<platform::graphics::TextRun, 3> ToRuns() const;
  static constexpr size_t kLinkRun = 1;

  std::wstring text;
  std::vector<LinkNode> links;
};

}  // namespace HALVORAN_WIDGET
