// Looking at pictures.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string_view>

#include "platform/graphics/include/Image.h"

namespace support {

/// 0xRRGGBB.
using Color = uint32_t;

inline constexpr Color kBlack = 0x000000;
inline constexpr Color kWhite = 0xFFFFFF;
inline constexpr Color kRed = 0xFF0000;
inline constexpr Color kGreen = 0x00FF00;
inline constexpr Color kBlue = 0x0000FF;
inline constexpr Color kYellow = 0xFFFF00;

/// Both throw for a point outside the image.
Color ColorAt(const platform::graphics::Image& image, platform::Point point);
int AlphaAt(const platform::graphics::Image& image, platform::Point point);

/// The smallest rectangle around all pixels of exactly this colour; empty when there are none.
platform::Rect BoundsOf(const platform::graphics::Image& image, Color color);

int64_t CountOf(const platform::graphics::Image& image, Color color);

/// Paints the pixels opaque.
void Fill(const platform::graphics::PixelView& pixels, Color color);

/// Null unless `bytes` are a valid PNG file.
platform::graphics::Image DecodePng(std::string_view bytes);

}  // namespace support

namespace platform {

void PrintTo(const Size& size, std::ostream* out);
void PrintTo(const Rect& rect, std::ostream* out);

}  // namespace platform
