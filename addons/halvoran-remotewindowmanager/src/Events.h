// The addon's events. Emitting one only queues it for JavaScript, so any thread may emit, with locks held.
#pragma once

#include "addons/halvoran-remotewindowmanager/src/Records.h"
#include "libs/nectra/src/Event.h"

namespace HALVORAN_REMOTEWINDOWMANAGER {

NECTRA_EVENT(Callback_onWindowEventRectChange, "ON_WINDOW_EVENT_RECT_CHANGE", (int64_t, winId),
             (WindowRect, rc));
NECTRA_EVENT(Callback_onWindowStatusChanged, "ON_WINDOW_STATUS_CHANGED", (int64_t, winId),
             (WindowStatus, status));
NECTRA_EVENT(Callback_onActiveStatusChanged, "ON_ACTIVE_STATUS_CHANGED", (int64_t, winId), (bool, actived));
NECTRA_EVENT(Callback_onMouseEvent, "ON_MOUSE_EVENT", (MouseEventType, type), (int64_t, x), (int64_t, y));
NECTRA_EVENT(Callback_onHotKeyEvent, "ON_HOT_KEY_EVENT", (KeyModifiers, modifiers), (double, key),
             (HotKeyState, state));

}  // namespace HALVORAN_REMOTEWINDOWMANAGER
