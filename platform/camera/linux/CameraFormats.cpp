/*
 * Picks the camera format that suits a request, and lists the sizes a camera offers. Both jobs
 * first reduce the caps to raw or JPEG formats in system memory, with ranges of size and rate
 * narrowed to single values. For a choice, `Rank` turns each candidate into a tuple and the
 * smallest tuple wins; the listing asks for the largest size instead and ranks nothing.
 */
#include "platform/camera/linux/CameraFormats.h"

#include <algorithm>
#include <cstdint>
#include <tuple>

namespace platform::camera {
namespace {

constexpr char kRaw[] = "video/x-raw";
constexpr char kJpeg[] = "image/jpeg";

/// The formats of `offered` that we can decode, their ranges narrowed towards `size` and `fps`.
std::vector<GstPtr<GstStructure>> DecodableFormats(const GstCaps* offered, PictureSize size, int fps) {
  std::vector<GstPtr<GstStructure>> formats;
  for (guint i = 0; i < gst_caps_get_size(offered); ++i) {
    const GstStructure* format = gst_caps_get_structure(offered, i);
    const bool inMemory =
        gst_caps_features_contains(gst_caps_get_features(offered, i), GST_CAPS_FEATURE_MEMORY_SYSTEM_MEMORY);
    if (!inMemory || !(gst_structure_has_name(format, kRaw) || gst_structure_has_name(format, kJpeg))) {
      continue;
    }
    GstStructure* narrowed = formats.emplace_back(gst_structure_copy(format)).get();
    // A range of 160 to 1920 gives 1280 for a wanted 1280, 1920 for `G_MAXINT` and 160 for 0.
    gst_structure_fixate_field_nearest_int(narrowed, "width", size.width);
    gst_structure_fixate_field_nearest_int(narrowed, "height", size.height);
    if (gst_structure_has_field(narrowed, "framerate")) {
      gst_structure_fixate_field_nearest_fraction(narrowed, "framerate", fps, 1);
    }
  }
  return formats;
}

PictureSize SizeOf(const GstStructure* format) {
  PictureSize size;
  gst_structure_get_int(format, "width", &size.width);
  gst_structure_get_int(format, "height", &size.height);
  return size;
}

double FpsOf(const GstStructure* format) {
  // A format without a rate counts as 0 pictures a second.
  int pictures = 0;
  int seconds = 1;
  gst_structure_get_fraction(format, "framerate", &pictures, &seconds);
  return static_cast<double>(pictures) / seconds;
}

/// Orders formats from the most to the least suitable.
auto Rank(const GstStructure* format, PictureSize wanted, int wantedFps) {
  // Lets 29.97 pass for 31: the limit that callers give is one above the rate they are after.
  constexpr double kFpsSlack = 1.1;

  const PictureSize size = SizeOf(format);
  const double fps = FpsOf(format);
  const int64_t area = int64_t{size.width} * size.height;
  const bool tooSmall = size.width < wanted.width || size.height < wanted.height;
  const bool tooSlow = fps + kFpsSlack < wantedFps;
  // Compares shapes without division: 1280x720 matches 640x360, since 1280 * 360 equals 720 * 640.
  const bool needsBars = int64_t{size.width} * wanted.height != int64_t{size.height} * wanted.width;
  const bool needsDecoding = gst_structure_has_name(format, kJpeg);
  // Compared from left to right, with false before true and values negated where more is better.
  // For 1280x720 at 31, a format of 1920x1080 at 30 beats 1280x720 at 10, since speed comes before
  // area.
  return std::tuple(tooSmall, tooSmall ? -area : 0, tooSlow, tooSlow ? -fps : 0, needsBars, area,
                    needsDecoding, fps);
}

}  // namespace

std::vector<PictureSize> FormatSizes(const GstCaps* offered) {
  std::vector<PictureSize> sizes;
  for (const auto& format : DecodableFormats(offered, {G_MAXINT, G_MAXINT}, 1)) {
    sizes.push_back(SizeOf(format.get()));
  }
  return sizes;
}

GstPtr<GstCaps> ChooseFormat(const GstCaps* offered, PictureSize size, int fps) {
  // Each rate of a format's list competes on its own.
  const GstPtr<GstCaps> choices(gst_caps_normalize(gst_caps_copy(offered)));
  auto formats = DecodableFormats(choices.get(), size, fps);
  // Equal ranks go to the format that the camera lists first.
  const auto best = std::ranges::min_element(
      formats, {}, [&](const auto& format) { return Rank(format.get(), size, fps); });
  // The new caps take over the structure, so `formats` must let go of it or it would be freed
  // twice.
  return GstPtr<GstCaps>(best == formats.end() ? nullptr : gst_caps_new_full(best->release(), nullptr));
}

bool IsJpeg(const GstCaps* format) {
  // Looks at the first structure alone, which suffices for the single one that `ChooseFormat`
  // returns.
  return gst_structure_has_name(gst_caps_get_structure(format, 0), kJpeg);
}

}  // namespace platform::camera
