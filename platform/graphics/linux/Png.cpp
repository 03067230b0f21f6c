/*
 * Turns pixels into PNG bytes and PNG files into pixels by way of Cairo image surfaces. Failure
 * shows as an empty vector or a null image.
 */
#include "platform/graphics/include/Png.h"

#include "platform/graphics/linux/Cairo.h"

namespace platform::graphics {

std::vector<uint8_t> EncodePng(const PixelView& pixels) {
  if (pixels.IsEmpty()) return {};
  // Cairo calls this once for each piece of the file. It must capture nothing to convert to a C
  // function pointer, so the vector travels through `closure`.
  const auto append = [](void* closure, const unsigned char* data, unsigned length) {
    auto& bytes = *static_cast<std::vector<uint8_t>*>(closure);
    bytes.insert(bytes.end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
  };
  std::vector<uint8_t> file;
  const CairoSurface surface = SurfaceOver(pixels);
  if (cairo_surface_write_to_png_stream(surface.get(), append, &file) != CAIRO_STATUS_SUCCESS) {
    return {};
  }
  return file;
}

Image LoadPng(const std::string& path) {
  const CairoSurface file(cairo_image_surface_create_from_png(path.c_str()));
  // On failure Cairo returns a surface in an error state rather than null, so the status has to be
  // asked.
  if (cairo_surface_status(file.get()) != CAIRO_STATUS_SUCCESS) return {};

  // Painting converts whatever format the file has.
  Image image({cairo_image_surface_get_width(file.get()), cairo_image_surface_get_height(file.get())});
  const CairoSurface surface = SurfaceOver(image.Pixels());
  const CairoContext context(cairo_create(surface.get()));
  cairo_set_source_surface(context.get(), file.get(), 0, 0);
  // The new image is fully transparent, so painting over it keeps the file's own transparency.
  cairo_paint(context.get());
  return image;
}

}  // namespace platform::graphics
