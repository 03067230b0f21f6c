#include "addons/halvoran-remotewindowmanager/src/MouseTracker.h"

#include "addons/halvoran-remotewindowmanager/node/Events.h"
#include "addons/halvoran-remotewindowmanager/src/Log.h"

namespace HALVORAN_REMOTEWINDOWMANAGER {
namespace {
namespace Notifier {

void onMouseEvent(MouseEventType type, int64_t x, int64_t y) {
  Callback_onMouseEvent().set_type(type).set_x(x).set_y(y).Emit();
}

}  // namespace Notifier
}  // namespace

void MouseTrackerBase::onMousePosChanged(int64_t x, int64_t y, bool first) {
  const int64_t relativeX = x - m_rect.x;
  const int64_t relativeY = y - m_rect.y;
  const bool inside =
      relativeX >= 0 && relativeX < m_rect.width && relativeY >= 0 && relativeY < m_rect.height;
  const bool wasInside = std::exchange(m_inside, inside);
  kLog.Debug("mouse:[{} {}] relative:[{} {}] inside:{}", x, y, relativeX, relativeY, inside);

  if (inside) {
    Notifier::onMouseEvent(first || !wasInside ? MouseEventType::kEnter : MouseEventType::kMove, relativeX,
                           relativeY);
    if (m_callback) m_callback(true);
  } else if (wasInside) {
    Notifier::onMouseEvent(MouseEventType::kLeave, relativeX, relativeY);
  }
}

}  // namespace HALVORAN_REMOTEWINDOWMANAGER
