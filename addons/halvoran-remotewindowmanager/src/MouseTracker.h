#pragma once

#include "addons/halvoran-remotewindowmanager/src/Interfaces.h"
#include "platform/main-queue/include/MainQueue.h"

namespace HALVORAN_REMOTEWINDOWMANAGER {

/// Tells JavaScript when the pointer enters a rectangle, moves in it and leaves it.
class MouseTrackerBase : public IMouseTracker {
 public:
  void UpdateWidowRect(const WindowRect& rect) override {
    platform::main_queue::RequireMainThread();
    m_rect = rect;
  }

 protected:
  void SetCallback(Callback callback) { m_callback = std::move(callback); }

  /// Takes a global position. A `first` one that is inside counts as entering.
  void onMousePosChanged(int64_t x, int64_t y, bool first);

 private:
  Callback m_callback;
  WindowRect m_rect;
  bool m_inside = true;  ///< So that JavaScript also learns of a pointer that starts outside.
};

}  // namespace HALVORAN_REMOTEWINDOWMANAGER
