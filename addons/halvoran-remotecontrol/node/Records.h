// What JavaScript passes, and how it becomes what a channel carries.
#pragma once

#include "addons/halvoran-remotecontrol/src/InputEvents.h"
#include "libs/nectra/src/Record.h"

namespace HALVORAN_REMOTECONTROL {

/// Passed on whatever its value.
enum class MouseEventType : int32_t {};
enum class MouseBtn : int32_t { kLeft = 0, kMiddle = 1, kRight = 2 };

NECTRA_RECORD(HalvoranKeyEvent, (double, keycode), (int64_t, lock_states), (bool, pressed),
              (bool, caps_lock_state), (bool, num_lock_state));

NECTRA_RECORD(HalvoranMouseEvent, (int64_t, x), (int64_t, y), (MouseEventType, type), (MouseBtn, button),
              (double, wheel_delta_x), (double, wheel_delta_y), (double, wheel_ticks_x),
              (double, wheel_ticks_y), (int64_t, delta_x), (int64_t, delta_y));

KeyEvent ToKeyEvent(const HalvoranKeyEvent& event);
MouseEvent ToMouseEvent(const HalvoranMouseEvent& event);

}  // namespace HALVORAN_REMOTECONTROL
