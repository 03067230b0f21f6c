#pragma once

#include <unordered_set>

#include "platform/desktop/linux/Connection.h"
#include "platform/desktop/linux/DamageLog.h"

namespace platform::desktop {

/// Hears of changes to the displays and to the windows on screen. It takes all events of its connection, and
/// passes over the notices of drawing, which are no change of that kind.
class ChangeWatch {
 public:
  /// Both must outlive the watch.
  ChangeWatch(const Connection& x, const DamageLog& damage);

  /// Also listens to what happens in this window and to its properties. That counts as a change, since one
  /// may just have been missed.
  void Follow(xcb_window_t window);

  /// Whether anything has changed since the last call, or the server has gone.
  bool TakeChanges();

  /// The frames that have been mapped since the last call, as far as the server's answers so far go.
  std::unordered_set<xcb_window_t> TakeMappedFrames();

 private:
  void ReadEvents();

  const Connection& m_x;
  const DamageLog& m_damage;
  bool m_changed = true;
  std::unordered_set<xcb_window_t> m_mappedFrames;
};

}  // namespace platform::desktop
