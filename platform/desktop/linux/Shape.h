// Giving a window its place and its outline.
#pragma once

#include <xcb/shape.h>

#include "platform/desktop/linux/Connection.h"
#include "platform/desktop/linux/Region.h"

namespace platform::desktop {

inline void SetBounds(const Connection& x, xcb_window_t window, const Rect& bounds) {
  const int32_t values[] = {bounds.x, bounds.y, bounds.width, bounds.height};
  xcb_configure_window(
      x, window,
      XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, values);
}

/// Puts a window directly above a sibling, or above all of them when there is none.
inline void StackAbove(const Connection& x, xcb_window_t window, xcb_window_t sibling) {
  const xcb_configure_window_value_list_t order{.sibling = sibling, .stack_mode = XCB_STACK_MODE_ABOVE};
  xcb_configure_window_aux(x, window,
                           XCB_CONFIG_WINDOW_STACK_MODE | (sibling ? XCB_CONFIG_WINDOW_SIBLING : 0), &order);
}

/// Limits where the window is drawn (the bounding shape) or takes input, in its own coordinates.
inline void SetShape(const Connection& x, xcb_window_t window, xcb_shape_sk_t kind, const Region& shape) {
  const auto rectangles = shape.Rectangles();
  xcb_shape_rectangles(x, XCB_SHAPE_SO_SET, kind, XCB_CLIP_ORDERING_UNSORTED, window, 0, 0, rectangles.size(),
                       rectangles.data());
}

}  // namespace platform::desktop
