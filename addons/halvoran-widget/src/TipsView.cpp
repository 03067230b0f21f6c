/*
 * Lays out and paints a tip, and tells which part of it lies under a point. The text is measured
 * first, and the view's size and the places of divider and close button follow from it. Draw
 * paints a fresh picture each time from the current hover state, which SetHovered changes.
 */
#include "addons/halvoran-widget/src/TipsView.h"

#include "addons/halvoran-widget/src/Assets.h"
#include "addons/halvoran-widget/src/Log.h"
#include "platform/graphics/include/Drawing.h"

namespace HALVORAN_WIDGET {
namespace {

namespace graphics = platform::graphics;
using platform::Point;
using platform::Rect;
using platform::Size;

constexpr graphics::Color kBackgroundColor = graphics::Color::FromBytes(42, 46, 51);
constexpr graphics::Color kDividerColor = graphics::Color::FromBytes(250, 251, 252, 0.12F);
constexpr double kCornerRadius = 9;
constexpr const char* kFont = "PingFang SC light";
constexpr double kFontSize = 14;

constexpr Point kTextOrigin{44, 14};
constexpr Rect kInfoFrame{16, 14, 16, 16};

constexpr Size SizeAround(Size text) {
  // Text of 200 by 20 gives a view of 309 by 48; the 65 at the right hold the divider and the
  // close button.
  return {kTextOrigin.x + text.width + 65, kTextOrigin.y + text.height + 14};
}
// In a view of 309 by 48 the line stands at x 257, from y 8 to 40.
constexpr Rect DividerFrame(Size view) { return {view.width - 52, 8, 1, view.height - 16}; }
// Centred in height, with 16 left free at the right: in a 309 by 48 view its corner is at 273, 14.
constexpr Rect CloseButtonFrame(Size view) { return {view.width - 36, (view.height - 20) / 2, 20, 20}; }

}  // namespace

// The size is computed from the laid-out text, so m_text must stay declared before m_size.
TipsView::TipsView(const TipsWidgetRichText& richText, const TipsViewStyle& style)
    : m_text(richText.ToRuns(), {kFont, kFontSize, style.maxWidth, style.maxLineCount}),
      m_size(SizeAround(m_text.GetSize())) {
  const auto scope = kLog.Scope();
  m_infoImage = ImageWithName("info.png");
  if (!m_infoImage) kLog.Warning("info image nil");

  const graphics::Image normal = ImageWithName("close-normal.png");
  if (!normal) kLog.Warning("close image nil");
  const graphics::Image hover = ImageWithName("close-hover.png");
  if (!hover) kLog.Warning("close hover image nil");
  // Without its normal image the button does not exist: it is neither drawn nor found by PartAt. A
  // missing hover image only costs the hover effect.
  if (normal) m_closeButton.emplace(CloseButtonFrame(m_size), normal, hover);
}

TipsView::Part TipsView::PartAt(Point point) const {
  if (m_closeButton && m_closeButton->Frame().Contains(point)) return Part::kCloseButton;
  // Runs are looked up relative to the text's own corner: the view's point 50, 20 becomes 6, 6.
  const auto run = m_text.RunAt({point.x - kTextOrigin.x, point.y - kTextOrigin.y});
  return run == TipsWidgetRichText::kLinkRun ? Part::kLink : Part::kBackground;
}

graphics::Image TipsView::Draw() const {
  graphics::Image picture(m_size);
  const graphics::PixelView pixels = picture.Pixels();
  const auto place = [&](const graphics::Image& image, const Rect& frame) {
    std::ignore = graphics::DrawOver(image.Pixels(), pixels.Crop(frame));
  };

  // The background fills the whole view, so it has to be painted before everything else.
  graphics::FillRect(pixels, kBackgroundColor, kCornerRadius);
  graphics::FillRect(pixels.Crop(DividerFrame(m_size)), kDividerColor);
  m_text.Draw(pixels, kTextOrigin);
  place(m_infoImage, kInfoFrame);
  if (m_closeButton) place(m_closeButton->CurrentImage(), m_closeButton->Frame());
  return picture;
}

bool TipsView::SetHovered(Part part) {
  const bool isOverButton = part == Part::kCloseButton;
  // False means that nothing visible changed. Link and background count alike here, as only the
  // button has a hover state.
  if (!m_closeButton || m_closeButton->IsHovered() == isOverButton) return false;
  if (isOverButton) {
    m_closeButton->MouseEntered();
  } else {
    m_closeButton->MouseExited();
  }
  return true;
}

}  // namespace HALVORAN_WIDGET
