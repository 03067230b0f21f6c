#pragma once

#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/desktop/include/Images.h"
#include "platform/desktop/linux/Connection.h"
#include "platform/desktop/linux/DamageLog.h"

namespace platform::desktop {

/// Hears of changes to the displays, to the windows on screen and to who composes the screen. It takes all
/// events of its connection, and hands the notices of drawing, which are no change of that kind, to the log.
class ChangeWatch {
 public:
  /// Both must outlive the watch.
  ChangeWatch(const Connection& x, DamageLog& damage);

  /// Also listens to what happens in this window, to its shape and to its properties. That counts as a
  /// change, since one may just have been missed.
  void Follow(xcb_window_t window);

  /// What has changed since the last call; all when the server has gone.
  DesktopChanges TakeChanges();

  /// Counts the changes heard of so far, also those that `TakeChanges` has taken, but for those of
  /// properties: while it stays the same, what the server told of the windows' places, shapes and pixels
  /// still holds.
  uint64_t Changes();

  /// The frames that have been mapped since the last call, as far as the server's answers so far go.
  std::unordered_set<xcb_window_t> TakeMappedFrames();

  /// The children of the root whose place, size, shape or map state may have changed since the last call, as
  /// far as the server's answers so far go; every window when `isEvery`, as at first.
  struct ChangedFrames {
    bool isEvery = false;
    std::unordered_set<xcb_window_t> frames;
  };
  ChangedFrames TakeChangedFrames();

  /// Each place, with its size, that a frame has been given since the last call, in the root's coordinates,
  /// as far as the server's answers so far go.
  std::unordered_map<xcb_window_t, std::vector<Rect>> TakePlacedFrames();

 private:
  void ReadEvents();
  /// Whether the event tells of a frame that has moved or changed its size, and lies on the window that it
  /// lay on before, or of a window in a frame that has.
  bool IsMove(const xcb_generic_event_t& event);
  /// Notes which frame, if any, an event of that kind tells of.
  void NoteChangedFrame(const xcb_generic_event_t& event);

  const Connection& m_x;
  DamageLog& m_damage;
  bool m_isAllChanged = true;
  bool m_isAnyMapped = false;
  std::unordered_set<xcb_window_t> m_propertiesChanged;  ///< Of windows.
  uint64_t m_changes = 0;
  std::unordered_set<xcb_window_t> m_mappedFrames;
  /// The window that each child of the root last said that it lay on.
  std::unordered_map<xcb_window_t, xcb_window_t> m_below;
  std::unordered_map<xcb_window_t, Rect> m_moved;
  ChangedFrames m_changedFrames{.isEvery = true};
  uint8_t m_shapeNoticeType = 0;
  std::unordered_map<xcb_window_t, std::vector<Rect>> m_placedFrames;
};

}  // namespace platform::desktop
