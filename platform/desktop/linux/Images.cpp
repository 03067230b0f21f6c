/*
 * Gets pictures from the X server: of a display, of an application's icon and of the cursor.
 * Screen captures open a renderer of their own for each call, while icon and cursor are read over
 * the shared connection. Failure shows as an empty image, except for the cursor, where an empty
 * one is a valid answer and only a missing or lost connection gives none.
 */
#include "platform/desktop/include/Images.h"

#include <xcb/xfixes.h>

#include <cstring>

#include "platform/desktop/include/Displays.h"
#include "platform/desktop/linux/Renderer.h"

namespace platform::desktop {
namespace {

/// Room for the usual sizes up to 1024 × 1024.
constexpr uint32_t kMaxIconWords = 2 << 20;

struct Icon {
  Size size;
  std::span<const uint32_t> pixels;
};

/// The property is a row of icons, each a width, a height and the pixels. Answers the smallest that is `side`
/// wide, or else the largest; an icon that is cut short ends the row.
Icon ChooseIcon(std::span<const uint32_t> words, int side) {
  Icon best;
  while (words.size() > 2) {
    const uint64_t count = uint64_t{words[0]} * words[1];
    // Multiplied in 64 bits, as 65536 × 65536 would wrap to 0 in 32.
    if (count == 0 || count > words.size() - 2) break;
    const Icon icon{{static_cast<int>(words[0]), static_cast<int>(words[1])}, words.subspan(2, count)};
    const int width = icon.size.width;
    // Below `side` any wider icon wins, and from there on only a narrower one that is still wide
    // enough: for 32, widths of 16, 48, 32 and 64 choose 16, then 48, then 32, which stays.
    if (best.size.width < side ? width > best.size.width : width >= side && width < best.size.width) {
      best = icon;
    }
    words = words.subspan(2 + count);
  }
  return best;
}

graphics::Image CaptureArea(const Rect& area) {
  const auto renderer = Renderer::Open();
  Canvas* canvas = renderer ? renderer->IdleCanvas(area.GetSize()) : nullptr;
  if (!canvas) return {};
  const Connection& x = renderer->X();
  canvas->Copy(renderer->PictureOf(x.Root(), x.Screen().root_visual, true), {-area.x, -area.y},
               Rect::At({}, area.GetSize()));
  return canvas->Read();
}

}  // namespace

graphics::Image CaptureDisplay(DisplayId id) {
  const auto display = FindDisplay(id);
  return display ? CaptureArea(display->bounds) : graphics::Image();
}

bool CanCaptureDisplays() { return static_cast<bool>(CaptureArea({0, 0, 1, 1})); }

graphics::Image ApplicationIcon(WindowId id, int side) {
  const auto x = Connection::Shared();
  if (!x) return {};
  const Property icons = x->GetProperty(id, x->GetAtoms().netWmIcon, kMaxIconWords);
  const Icon icon = ChooseIcon(icons.Words(), side);
  graphics::Image image(icon.size);
  uint8_t* out = image.Pixels().data;
  for (const uint32_t argb : icon.pixels) {
    const uint32_t alpha = argb >> 24;
    // Colours go out lowest byte first and multiplied by alpha: 200 at alpha 128 becomes 100.
    for (const int shift : {0, 8, 16}) *out++ = (argb >> shift & 0xFF) * alpha / 0xFF;
    *out++ = alpha;
  }
  return image;
}

std::optional<Cursor> CurrentCursor() {
  const auto x = Connection::Shared();
  if (!x) return std::nullopt;
  Cursor cursor;
  if (x->SpeaksXFixes()) {
    if (const auto reply = x->Ask(xcb_xfixes_get_cursor_image_reply, xcb_xfixes_get_cursor_image(*x)).Get()) {
      // The server gives the position of the hot spot, so the image starts that much further up
      // and left: 300 less 4 is 296.
      cursor = {graphics::Image({reply->width, reply->height}),
                {reply->x - reply->xhot, reply->y - reply->yhot}};
      if (uint8_t* pixels = cursor.image.Pixels().data) {
        std::memcpy(pixels, xcb_xfixes_get_cursor_image_cursor_image(reply.get()),
                    graphics::Image::ByteCount(cursor.image.GetSize()));
      }
    }
  }
  if (!x->IsAlive()) return std::nullopt;
  return cursor;
}

}  // namespace platform::desktop
