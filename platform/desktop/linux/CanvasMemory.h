// A canvas keeps its last picture. When the next one shows the same windows in the same places, only what
// has been drawn since needs to be drawn again, which spares the server the copying of all the rest.
#pragma once

#include <unordered_map>
#include <vector>

#include "platform/desktop/linux/Canvas.h"

namespace platform::desktop {

/// Where a frame lies in a picture, and what of it goes in how.
struct Placement {
  xcb_window_t frame = XCB_NONE;
  Rect bounds;
  Region drawn;
  bool isBlended = false;
  float opacity = 1;

  bool operator==(const Placement&) const = default;
};

/// Back to front, as the frames are drawn.
using Layout = std::vector<Placement>;

/// What each canvas of one area showed when it was last drawn. Used by one thread at a time.
class CanvasMemory {
 public:
  /// Notes that this part, in the root's coordinates, has changed in every picture so far.
  void Outdate(const Region& part);

  /// Notes that this part has changed in the picture that `canvas` holds, drawn over by whoever took it.
  void Outdate(const Canvas& canvas, const Region& part);

  /// Forgets every canvas, so that each is drawn whole the next time.
  void Forget() { m_canvases.clear(); }

  /// What of `area` must be drawn into `canvas` for it to show `layout`, whose picture it then holds.
  /// The whole area unless the canvas last showed the same layout of the same area.
  Region Redraw(const Canvas& canvas, const Rect& area, Layout layout);

 private:
  struct Memory {
    Layout layout;
    Region outdated;
  };

  Rect m_area;
  /// The renderer replaces canvases only for another size, that is, for another area, so a key cannot
  /// come to stand for a new canvas while it is here.
  std::unordered_map<const Canvas*, Memory> m_canvases;
};

}  // namespace platform::desktop
