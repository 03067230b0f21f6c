#include "platform/desktop/linux/WindowTree.h"

namespace platform::desktop {
namespace {

/// Window managers put a client into its frame directly or inside one wrapper.
constexpr int kMaxClientDepth = 2;

bool HaveSameCreator(const Connection& x, xcb_window_t a, xcb_window_t b) {
  const xcb_setup_t* setup = xcb_get_setup(x);
  return setup && ((a ^ b) & ~setup->resource_id_mask) == 0;
}

/// For each frame, the nearest window in it that another program made; none where there is none.
/// Unlike the window manager's lists and marks, this is right from the moment a frame appears.
std::vector<xcb_window_t> FindGuests(const Connection& x, std::span<const xcb_window_t> frames) {
  std::vector<xcb_window_t> guests(frames.size(), XCB_NONE);
  std::vector<std::pair<size_t, xcb_window_t>> level;  // A frame's index, and a window in it.
  level.reserve(frames.size());
  for (size_t i = 0; i < frames.size(); ++i) level.emplace_back(i, frames[i]);

  for (int depth = 0; depth < kMaxClientDepth; ++depth) {
    std::vector<std::pair<size_t, Pending<xcb_query_tree_reply_t>>> trees;
    for (const auto& [i, window] : level) {
      if (!guests[i]) trees.emplace_back(i, x.Ask(xcb_query_tree_reply, xcb_query_tree(x, window)));
    }
    level.clear();
    for (auto& [i, answer] : trees) {
      const auto tree = answer.Get();
      for (const xcb_window_t child : ChildrenIn(tree)) {
        if (HaveSameCreator(x, child, frames[i])) {
          level.emplace_back(i, child);
        } else if (!guests[i]) {
          guests[i] = child;
        }
      }
    }
  }
  return guests;
}

}  // namespace

std::vector<FramedWindow> FindClients(const Connection& x, std::span<const xcb_window_t> frames) {
  const std::vector<xcb_window_t> guests = FindGuests(x, frames);
  std::vector<std::pair<PendingProperty, PendingProperty>> marks(frames.size());
  for (size_t i = 0; i < frames.size(); ++i) {
    if (!guests[i]) continue;
    marks[i] = {x.AskProperty(guests[i], x.GetAtoms().wmState, 0),
                x.AskProperty(frames[i], XCB_ATOM_WM_CLASS, 0)};
  }

  std::vector<FramedWindow> windows;
  for (size_t i = 0; i < frames.size(); ++i) {
    // An application's own popup may have a guest too: the surface of its rendering process.
    const bool guestIsManaged = Property(marks[i].first.Get()).Exists();
    const bool frameIsApplication = Property(marks[i].second.Get()).Exists();
    const bool guestIsClient = guests[i] && (guestIsManaged || !frameIsApplication);
    windows.push_back({guestIsClient ? guests[i] : frames[i], frames[i]});
  }
  return windows;
}

xcb_window_t FrameOf(const Connection& x, xcb_window_t window) {
  while (const auto tree = x.Ask(xcb_query_tree_reply, xcb_query_tree(x, window)).Get()) {
    if (tree->parent == x.Root()) return window;
    window = tree->parent;
  }
  return XCB_NONE;
}

std::optional<std::vector<ListedFrame>> ListFramesAsSeen(const Connection& x, Frames which) {
  const auto root = x.Ask(xcb_query_tree_reply, xcb_query_tree(x, x.Root())).Get();
  if (!root) return std::nullopt;

  const auto backToFront = ChildrenIn(root);
  std::vector<Pending<xcb_get_window_attributes_reply_t>> answers;
  for (const xcb_window_t window : backToFront) {
    answers.push_back(x.Ask(xcb_get_window_attributes_reply, xcb_get_window_attributes(x, window)));
  }

  std::vector<ListedFrame> frames;
  for (size_t i = 0; i < answers.size(); ++i) {
    auto attributes = answers[i].Get();
    if (attributes && attributes->_class == XCB_WINDOW_CLASS_INPUT_OUTPUT &&
        (which == Frames::kAll || attributes->map_state == XCB_MAP_STATE_VIEWABLE)) {
      frames.push_back({backToFront[i], std::move(attributes)});
    }
  }
  std::reverse(frames.begin(), frames.end());
  return frames;
}

std::optional<std::vector<xcb_window_t>> ListFrames(const Connection& x, Frames which) {
  auto listed = ListFramesAsSeen(x, which);
  if (!listed) return std::nullopt;
  std::vector<xcb_window_t> frames;
  frames.reserve(listed->size());
  for (const ListedFrame& frame : *listed) frames.push_back(frame.window);
  return frames;
}

std::span<const xcb_window_t> ChildrenIn(const Reply<xcb_query_tree_reply_t>& tree) {
  if (!tree) return {};
  return {xcb_query_tree_children(tree.get()), tree->children_len};
}

Rect OuterBounds(const xcb_get_geometry_reply_t& geometry) {
  return {geometry.x, geometry.y, geometry.width + 2 * geometry.border_width,
          geometry.height + 2 * geometry.border_width};
}

}  // namespace platform::desktop
