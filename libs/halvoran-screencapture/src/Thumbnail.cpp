/*
 * Works out how a picture is placed in or cropped for a thumbnail, then draws it into an image,
 * encodes that as PNG and returns it as base64 text behind a fixed prefix. The rectangles come
 * from pure arithmetic on sizes.
 */
#include "libs/halvoran-screencapture/src/Thumbnail.h"

#include <span>

#include "libs/halvoran-screencapture/src/Log.h"
#include "platform/graphics/include/Drawing.h"
#include "platform/graphics/include/Png.h"

namespace HALVORAN_SCREENCAPTURE {
namespace {

constexpr int kMaxThumbnailSide = 4096;

/// How far one side of a window may be squeezed against the other.
constexpr double kMinStretch = 0.8;

// Each started group of three bytes gives four characters, padded with '='. The single byte 0x4D
// becomes the group 0x4D0000, whose first two digits are 19 and 16, hence "TQ==".
void AppendBase64(std::span<const uint8_t> bytes, std::string& text) {
  constexpr std::string_view kDigits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  text.reserve(text.size() + (bytes.size() + 2) / 3 * 4);
  while (!bytes.empty()) {
    const size_t count = std::min<size_t>(bytes.size(), 3);
    uint32_t group = 0;
    for (size_t i = 0; i < count; ++i) group |= uint32_t{bytes[i]} << (16 - 8 * i);
    for (size_t i = 0; i < 4; ++i) text += i <= count ? kDigits[group >> (18 - 6 * i) & 0x3F] : '=';
    bytes = bytes.subspan(count);
  }
}

// Both sides of `picture` are divisors and must not be zero.
std::pair<double, double> Ratios(Size picture, Size thumbnail) {
  return {static_cast<double>(thumbnail.width) / picture.width,
          static_cast<double>(thumbnail.height) / picture.height};
}

}  // namespace

bool IsThumbnailSize(Size size) {
  return !size.IsEmpty() && std::max(size.width, size.height) <= kMaxThumbnailSide;
}

Rect Letterboxed(Size picture, Size thumbnail) {
  const auto [across, down] = Ratios(picture, thumbnail);
  if (down > across) {
    // The smaller ratio decides. For 1600 by 900 in 160 by 101, the height is 90, the lower bar 5
    // and the top 6, so the odd row goes above.
    const auto height = static_cast<int>(across * picture.height);
    const int lowerBar = (thumbnail.height - height) / 2;
    return {0, thumbnail.height - height - lowerBar, thumbnail.width, height};
  }
  const auto width = static_cast<int>(down * picture.width);
  return {(thumbnail.width - width) / 2, 0, width, thumbnail.height};
}

Rect CroppedToFill(Size picture, Size thumbnail) {
  const auto [across, down] = Ratios(picture, thumbnail);
  Rect part = Rect::At({}, picture);
  // For 1000 by 500 in 100 by 100 the ratios are 0.1 and 0.2; their quotient 0.5 is below the
  // limit, so the width is cut to 500.
  if (across / down < kMinStretch) part.width = static_cast<int>(thumbnail.width / down);
  if (down / across < kMinStretch) part.height = static_cast<int>(thumbnail.height / across);
  return part;
}

std::string RenderDataUrl(const PixelView& source, Size size, const Rect& target) {
  const Image image(size);
  // In an extreme format the picture shrinks to nothing, which leaves a blank thumbnail.
  const bool drawn = source.IsEmpty() || target.IsEmpty() ||
                     platform::graphics::DrawScaled(source, image.Pixels().Crop(target));
  // A failed drawing yields the same empty bytes as a failed encoding, so either way the bare
  // prefix is returned.
  const std::vector<uint8_t> png =
      drawn ? platform::graphics::EncodePng(image.Pixels()) : std::vector<uint8_t>();
  if (png.empty()) kLog.Error("base64String UTF8String fail");
  std::string url(kDataUrlPrefix);
  AppendBase64(png, url);
  return url;
}

}  // namespace HALVORAN_SCREENCAPTURE
