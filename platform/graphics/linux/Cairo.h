// Owning handles for Cairo's objects.
#pragma once

#include <cairo.h>

#include "platform/base/include/Owned.h"
#include "platform/graphics/include/Image.h"

namespace platform::graphics {

using CairoSurface = Owned<cairo_surface_t, &cairo_surface_destroy>;
using CairoContext = Owned<cairo_t, &cairo_destroy>;

/// A surface over the caller's pixels, which must outlive it.
inline CairoSurface SurfaceOver(const PixelView& pixels) {
  return CairoSurface(cairo_image_surface_create_for_data(pixels.data, CAIRO_FORMAT_ARGB32, pixels.size.width,
                                                          pixels.size.height, pixels.stride));
}

}  // namespace platform::graphics
