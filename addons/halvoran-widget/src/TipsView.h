#pragma once

#include "addons/halvoran-widget/src/HoverButton.h"
#include "addons/halvoran-widget/src/TipsWidgetRichText.h"

namespace HALVORAN_WIDGET {

struct TipsViewStyle {
  int maxWidth = 0;  ///< Of the text.
  size_t maxLineCount = 0;
};

/// The look of a tip: on a rounded dark background an icon, the text, a divider and the close button.
/// It is as large as its text needs. An image that is missing is done without. Points count from its top
/// left.
class TipsView {
 public:
  enum class Part { kBackground, kLink, kCloseButton };

  TipsView(const TipsWidgetRichText& richText, const TipsViewStyle& style);

  platform::Size GetSize() const { return m_size; }
  Part PartAt(platform::Point point) const;
  platform::graphics::Image Draw() const;

  /// Takes note of what the mouse is over. True when the view now looks different.
  bool SetHovered(Part part);

 private:
  platform::graphics::TextLayout m_text;
  platform::Size m_size;
  platform::graphics::Image m_infoImage;
  std::optional<HoverButton> m_closeButton;
};

}  // namespace HALVORAN_WIDGET
