// Drawing into a picture. Crop the views to choose the source and target rectangles.
// Any thread may call these. A call that fails has not touched its target.
#pragma once

#include "platform/graphics/include/Color.h"
#include "platform/graphics/include/Image.h"

namespace platform::graphics {

/// Replaces `target` with `source`, stretched to fill it. However far the picture shrinks, every
/// source pixel contributes, so that small print turns grey instead of falling apart.
[[nodiscard]] bool DrawScaled(const PixelView& source, const PixelView& target);

/// Like `DrawScaled`, but `target` shows through where `source` is not opaque.
[[nodiscard]] bool DrawOver(const PixelView& source, const PixelView& target);

/// Lays `color` over `target`, except outside corners that are rounded with `cornerRadius`.
void FillRect(const PixelView& target, const Color& color, double cornerRadius = 0);

}  // namespace platform::graphics
