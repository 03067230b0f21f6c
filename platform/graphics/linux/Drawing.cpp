/*
 * Scales, blends and fills pixel rectangles on the CPU, choosing between libyuv and Cairo by the
 * ratio of the sizes. DrawScaled copies equal sizes, hands a target that fits within the source's
 * size to Shrink, and leaves everything else to Paint. Shrink halves the picture through temporary
 * images until one last step of at most two to one remains. DrawOver goes straight to Paint, as it
 * must blend rather than replace.
 */
#include "platform/graphics/include/Drawing.h"

#include <libyuv/planar_functions.h>
#include <libyuv/scale_argb.h>

#include <numbers>

#include "platform/graphics/linux/Cairo.h"

namespace platform::graphics {
namespace {

/// The default filter is good at any ratio, but too slow for shrinking a stream of whole screens.
bool Paint(const PixelView& source, const PixelView& target, cairo_operator_t operation,
           cairo_filter_t filter = CAIRO_FILTER_GOOD) {
  const CairoSurface from = SurfaceOver(source);
  const CairoSurface to = SurfaceOver(target);
  const CairoContext context(cairo_create(to.get()));
  cairo_t* cr = context.get();
  // The scale has to be set before the source, because Cairo fixes a source's position by the
  // transformation in force when it is set. Empty sizes must be turned away earlier, or this would
  // divide by zero.
  cairo_scale(cr, static_cast<double>(target.size.width) / source.size.width,
              static_cast<double>(target.size.height) / source.size.height);
  cairo_set_source_surface(cr, from.get(), 0, 0);
  cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);  // Or the edges would fade.
  cairo_pattern_set_filter(cairo_get_source(cr), filter);
  cairo_set_operator(cr, operation);
  cairo_paint(cr);
  // Cairo keeps the first error in the context and ignores later drawing calls, so one check at
  // the end covers them all.
  return cairo_status(cr) == CAIRO_STATUS_SUCCESS;
}

// Expects a ratio of at most two in both directions, which Shrink sees to.
bool ShrinkOnce(const PixelView& source, const PixelView& target) {
  // libyuv is the faster, but at any other ratio its filter darkens the picture a little.
  if (source.size != Size{2 * target.size.width, 2 * target.size.height}) {
    return Paint(source, target, CAIRO_OPERATOR_SOURCE, CAIRO_FILTER_BILINEAR);
  }
  return libyuv::ARGBScale(source.data, source.stride, source.size.width, source.size.height, target.data,
                           target.stride, target.size.width, target.size.height, libyuv::kFilterBox) == 0;
}

/// Bilinear filtering skips pixels beyond a ratio of two, so a longer way is taken in halves.
bool Shrink(const PixelView& source, const PixelView& target) {
  // Halves round up and stop at the target's own size, separately for width and height. From
  // 700x70 to 100x10 the steps are 350x35, 175x18 and 100x10. The second goes through Cairo, since
  // 35 is not twice 18.
  const Size step{std::max(target.size.width, (source.size.width + 1) / 2),
                  std::max(target.size.height, (source.size.height + 1) / 2)};
  if (step == target.size) return ShrinkOnce(source, target);
  // Holds the pixels until the recursive call has read them, so several of these can be alive at
  // once.
  const Image between(step);
  return ShrinkOnce(source, between.Pixels()) && Shrink(between.Pixels(), target);
}

}  // namespace

bool DrawScaled(const PixelView& source, const PixelView& target) {
  if (source.IsEmpty() || target.IsEmpty()) return false;
  if (source.size == target.size) {
    return libyuv::ARGBCopy(source.data, source.stride, target.data, target.stride, target.size.width,
                            target.size.height) == 0;
  }
  // Holds only if the target is no larger in either direction. A 40x40 source drawn to 90x10 grows
  // in width and therefore goes to Paint.
  if (source.Bounds().Contains(target.Bounds())) return Shrink(source, target);
  return Paint(source, target, CAIRO_OPERATOR_SOURCE);
}

bool DrawOver(const PixelView& source, const PixelView& target) {
  return !source.IsEmpty() && !target.IsEmpty() && Paint(source, target, CAIRO_OPERATOR_OVER);
}

void FillRect(const PixelView& target, const Color& color, double cornerRadius) {
  if (target.IsEmpty()) return;
  const CairoSurface surface = SurfaceOver(target);
  const CairoContext context(cairo_create(surface.get()));
  cairo_t* cr = context.get();

  constexpr double kQuarterTurn = std::numbers::pi / 2;
  const double right = target.size.width - cornerRadius;
  const double bottom = target.size.height - cornerRadius;
  // Cairo joins each arc to the end of the one before with a straight line, so the four corners in
  // this order make the whole outline. With a radius of 0 the arcs shrink to the corner points and
  // leave a plain rectangle.
  cairo_arc(cr, right, bottom, cornerRadius, 0, kQuarterTurn);
  cairo_arc(cr, cornerRadius, bottom, cornerRadius, kQuarterTurn, 2 * kQuarterTurn);
  cairo_arc(cr, cornerRadius, cornerRadius, cornerRadius, 2 * kQuarterTurn, 3 * kQuarterTurn);
  cairo_arc(cr, right, cornerRadius, cornerRadius, 3 * kQuarterTurn, 4 * kQuarterTurn);
  cairo_set_source_rgba(cr, color.red, color.green, color.blue, color.alpha);
  // Closes the outline by itself. Cairo's default operator blends, so a translucent colour lets
  // the target show through.
  cairo_fill(cr);
}

}  // namespace platform::graphics
