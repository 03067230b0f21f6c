#include "addons/halvoran-remotewindowmanager/node/Events.h"

#include "addons/halvoran-remotewindowmanager/src/EmitEvents.h"

namespace HALVORAN_REMOTEWINDOWMANAGER {

void EmitWindowEventRectChange(int64_t winId, const WindowRect& rc) {
  Callback_onWindowEventRectChange().set_winId(winId).set_rc(rc).Emit();
}

void EmitWindowStatusChanged(int64_t winId, WindowStatus status) {
  Callback_onWindowStatusChanged().set_winId(winId).set_status(status).Emit();
}

void EmitActiveStatusChanged(int64_t winId, bool actived) {
  Callback_onActiveStatusChanged().set_winId(winId).set_actived(actived).Emit();
}

void EmitMouseEvent(MouseEventType type, int64_t x, int64_t y) {
  Callback_onMouseEvent().set_type(type).set_x(x).set_y(y).Emit();
}

void EmitHotKeyEvent(const KeyModifiers& modifiers, double key, HotKeyState state) {
  Callback_onHotKeyEvent().set_modifiers(modifiers).set_key(key).set_state(state).Emit();
}

}  // namespace HALVORAN_REMOTEWINDOWMANAGER
