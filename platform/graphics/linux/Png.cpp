#include "platform/graphics/include/Png.h"

#include "platform/graphics/linux/Cairo.h"

namespace platform::graphics {

std::vector<uint8_t> EncodePng(const PixelView& pixels) {
  if (pixels.IsEmpty()) return {};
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

}  // namespace platform::graphics
