#pragma once

#include "platform/graphics/include/Image.h"

namespace HALVORAN_WIDGET {

/// A borderless button that shows another image while the mouse is over it, if it has one.
class HoverButton {
 public:
  using Image = platform::graphics::Image;

  HoverButton(const platform::Rect& frame, Image normalImage, Image hoverImage);

  const platform::Rect& Frame() const { return m_frame; }
  bool IsHovered() const { return m_isHovered; }
  const Image& CurrentImage() const { return m_isHovered && m_hoverImage ? m_hoverImage : m_normalImage; }

  void MouseEntered();
  void MouseExited();

 private:
  platform::Rect m_frame;
  Image m_normalImage;
  Image m_hoverImage;
  bool m_isHovered = false;
};

}  // namespace HALVORAN_WIDGET
