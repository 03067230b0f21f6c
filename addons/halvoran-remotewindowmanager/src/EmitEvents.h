// The addon's events. Each only queues its event for JavaScript, so any thread may send one, with locks held.
// The addon defines them, which keeps Node out of the code that watches the desktop.
#pragma once

#include <cstdint>

#include "addons/halvoran-remotewindowmanager/node/Records.h"

namespace HALVORAN_REMOTEWINDOWMANAGER {

/// "ON_WINDOW_EVENT_RECT_CHANGE"
void EmitWindowEventRectChange(int64_t winId, const WindowRect& rc);

/// "ON_WINDOW_STATUS_CHANGED"
void EmitWindowStatusChanged(int64_t winId, WindowStatus status);

/// "ON_ACTIVE_STATUS_CHANGED"
void EmitActiveStatusChanged(int64_t winId, bool actived);

/// "ON_MOUSE_EVENT"
void EmitMouseEvent(MouseEventType type, int64_t x, int64_t y);

/// "ON_HOT_KEY_EVENT"
void EmitHotKeyEvent(const KeyModifiers& modifiers, double key, HotKeyState state);

}  // namespace HALVORAN_REMOTEWINDOWMANAGER
