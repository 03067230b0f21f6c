#include "addons/halvoran-remotewindowmanager/src/MouseTracker.h"

#include "addons/halvoran-remotewindowmanager/src/Events.h"
#include "addons/halvoran-remotewindowmanager/src/Log.h"

namespace HALVORAN_REMOTEWINDOWMANAGER {

void MouseTrackerBase::onMousePosChanged(int64_t x, int64_t y, bool first) {
  const int64_t relativeX = x - m_rect.x;
  const int64_t relativeY = y - m_rect.y;
  const bool inside =
      relativeX >= 0 && relativeX < m_rect.width && relativeY >= 0 && relativeY < m_rect.height;
  const bool wasInside = std::exchange(m_inside, inside);
  kLog.Debug("mouse:[{} {}] relative:[{} {}] inside:{}", x, y, relativeX, relativeY, inside);

  if (inside) {
    // A copy, since the callback may end this tracker.
    const Callback callback = m_callback;
    const MouseEventType type = first || !wasInside ? MouseEventType::kEnter : MouseEventType::kMove;
    Callback_onMouseEvent().set_type(type).set_x(relativeX).set_y(relativeY).Emit();
    if (callback) callback(true);
  } else if (wasInside) {
    Callback_onMouseEvent().set_type(MouseEventType::kLeave).set_x(relativeX).set_y(relativeY).Emit();
  }
}

}  // namespace HALVORAN_REMOTEWINDOWMANAGER
