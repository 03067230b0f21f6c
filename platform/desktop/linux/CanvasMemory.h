// A canvas keeps its last picture. Only what has been drawn since, and where windows have come, gone or
// moved, needs to be drawn again, which spares the server the copying of all the rest. The same tells where a
// picture differs from the one before it, which spares its taker the converting of all the rest.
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
  /// Notes that `painted` has been drawn into `frame`, in the root's coordinates, which the next picture
  /// shows where it is `shown`. A canvas's picture changes there, and where the frame showed in that picture:
  /// a part hidden only while the canvas was not drawn shows again in the next picture that it holds.
  void Outdate(xcb_window_t frame, const Region& painted, const Region& shown);

  /// Notes that this part has changed in the picture that `canvas` holds, drawn over by whoever took it.
  void Outdate(const Canvas& canvas, const Region& part);

  /// Forgets every canvas and the last picture, so that each is drawn whole the next time.
  void Forget();

  /// What of `area` must be drawn into `canvas` for it to show `layout`, whose picture it then holds.
  /// The whole area unless the canvas last showed the same area.
  Region Redraw(const Canvas& canvas, const Rect& area, Layout layout);

  /// Where the picture of the last `Redraw` may differ from the one of the `Redraw` before it, whichever
  /// canvases they went into, leaving out what their takers drew over them. The whole area after `Forget`.
  const Region& LastChange() const { return m_lastChange; }

 private:
  struct Memory {
    Layout layout;  ///< Empty while nothing is known.
    Region outdated;
    /// What is still to be added to `outdated`: one by one, thousands of small parts would each cost a walk
    /// past all those before them.
    std::vector<xcb_rectangle_t> outdatedParts;

    /// With all its parts.
    const Region& Outdated();
    /// Where each frame lies in `layout`, made at the first `Outdate` that needs it.
    std::unordered_map<xcb_window_t, const Placement*> frames;
  };

  /// What of `area` shows differently in `layout` than in the picture that `memory` tells of.
  static Region Change(Memory& memory, const Layout& layout, const Rect& area);

  Rect m_area;
  Memory m_lastPicture;
  Region m_lastChange;
  /// The renderer replaces canvases only for another size, that is, for another area, so a key cannot
  /// come to stand for a new canvas while it is here.
  std::unordered_map<const Canvas*, Memory> m_canvases;
};

}  // namespace platform::desktop
