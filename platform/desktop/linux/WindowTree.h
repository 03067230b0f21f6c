// Finding one's way between the windows that applications make (clients) and the children of the
// root that hold them (frames). A window that no window manager has framed is its own frame.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "platform/desktop/linux/Connection.h"

namespace platform::desktop {

struct FramedWindow {
  xcb_window_t client = XCB_NONE;
  xcb_window_t frame = XCB_NONE;
};

/// The child of the root that is, or holds, `window`; none when it is closed or is the root.
xcb_window_t FrameOf(const Connection& x, xcb_window_t window);

enum class Frames { kAll, kMapped };

/// A child of the root, with what the server told of it when it was listed.
struct ListedFrame {
  xcb_window_t window = XCB_NONE;
  Reply<xcb_get_window_attributes_reply_t> attributes;
};

/// The root's children that can show pixels, front to back.
std::optional<std::vector<ListedFrame>> ListFramesAsSeen(const Connection& x, Frames which);
std::optional<std::vector<xcb_window_t>> ListFrames(const Connection& x, Frames which);

/// Each of the frames with its client.
std::vector<FramedWindow> FindClients(const Connection& x, std::span<const xcb_window_t> frames);

std::span<const xcb_window_t> ChildrenIn(const Reply<xcb_query_tree_reply_t>& tree);

/// In the coordinates of the window's parent, its own border included.
Rect OuterBounds(const xcb_get_geometry_reply_t& geometry);

}  // namespace platform::desktop
