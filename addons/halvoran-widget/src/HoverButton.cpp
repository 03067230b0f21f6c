/*
 * Keeps track of whether the mouse is over a button; nothing is redrawn here, so the owner must
 * draw again to show the image that CurrentImage then picks.
 */
#include "addons/halvoran-widget/src/HoverButton.h"

#include "addons/halvoran-widget/src/Log.h"

namespace HALVORAN_WIDGET {

HoverButton::HoverButton(const platform::Rect& frame, Image normalImage, Image hoverImage)
    : m_frame(frame), m_normalImage(std::move(normalImage)), m_hoverImage(std::move(hoverImage)) {
  const auto scope = kLog.Scope();
}

void HoverButton::MouseEntered() {
  const auto scope = kLog.Scope();
  m_isHovered = true;
}

void HoverButton::MouseExited() {
  const auto scope = kLog.Scope();
  m_isHovered = false;
}

}  // namespace HALVORAN_WIDGET
