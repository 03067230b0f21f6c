#include "addons/halvoran-remotewindowmanager/src/MouseTracker.h"

#include "addons/halvoran-remotewindowmanager/src/EmitEvents.h"
#include "addons/halvoran-remotewindowmanager/src/Log.h"

namespace HALVORAN_REMOTEWINDOWMANAGER {
namespace {
namespace Notifier {

void onMouseEvent(MouseEventType type, int64_t x, int64_t y) { EmitMouseEvent(type, x, y); }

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
    // Whoever hears of the event may stop this tracker.
    const Callback callback = m_callback;
    Notifier::onMouseEvent(first || !wasInside ? MouseEventType::kEnter : MouseEventType::kMove, relativeX,
                           relativeY);
    if (callback) callback(true);
  } else if (wasInside) {
    Notifier::onMouseEvent(MouseEventType::kLeave, relativeX, relativeY);
  }
}

}  // namespace HALVORAN_REMOTEWINDOWMANAGER
