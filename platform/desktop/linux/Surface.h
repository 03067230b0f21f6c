#pragma once

#include <optional>
#include <span>
#include <vector>

#include "platform/desktop/linux/Connection.h"
#include "platform/desktop/linux/Region.h"
#include "platform/desktop/linux/Resource.h"

namespace platform::desktop {

/// A mapped child of the root as it is at one moment, in the root's coordinates.
struct Surface {
  xcb_window_t frame = XCB_NONE;
  xcb_visualid_t visual = XCB_NONE;
  Rect bounds;
  Point inside;  ///< Where its inside begins, past its border. What is drawn into it is given from there.
  Region shape;
  /// Its pixels, if it is redirected. Reading these and not the window matters: a window that is unmapped
  /// in the meantime would yield whatever the screen shows in its place.
  Pixmap pixels;
};

/// One entry for each frame, empty for those that are no longer mapped. Needs Composite and Shape.
std::vector<std::optional<Surface>> QuerySurfaces(const Connection& x, std::span<const xcb_window_t> frames);

std::optional<Surface> QuerySurface(const Connection& x, xcb_window_t frame);

}  // namespace platform::desktop
