#pragma once

#include <string>
#include <string_view>

#include "libs/halvoran-screencapture/src/Types.h"

namespace HALVORAN_SCREENCAPTURE {

/// What every image text starts with, and all of one that could not be made. The blank belongs to it.
inline constexpr std::string_view kDataUrlPrefix = "data:image/png;base64, ";

/// Whether a thumbnail is made in this size: it is neither empty nor absurdly large.
bool IsThumbnailSize(Size size);

/// The place of a whole picture in a thumbnail, centred between two bars.
Rect Letterboxed(Size picture, Size thumbnail);

/// The part of a window's picture that fills a thumbnail: all of it if that distorts it only a little, else
/// its left or top end.
Rect CroppedToFill(Size picture, Size thumbnail);

/// The data URL of a transparent PNG of `size` with `source` stretched over `target`.
std::string RenderDataUrl(const PixelView& source, Size size, const Rect& target);

}  // namespace HALVORAN_SCREENCAPTURE
