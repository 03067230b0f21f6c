#include "addons/halvoran-remotecontrol/node/Records.h"

#include "libs/halvoran-common/src/Truncate.h"

namespace HALVORAN_REMOTECONTROL {
namespace {

MouseButton ToMouseButton(MouseBtn button) {
  switch (button) {
    case MouseBtn::kMiddle: return MouseButton::kMiddle;
    case MouseBtn::kRight: return MouseButton::kRight;
    default: return MouseButton::kLeft;
  }
}

constexpr bool MeansButtonDown(int32_t type) { return type == 1 || type == 8 || type == 9; }

}  // namespace

KeyEvent ToKeyEvent(const HalvoranKeyEvent& event) {
  return {
      .keycode = HALVORAN_COMMON::TruncateToInt32(event.keycode),
      .lock_states = static_cast<int32_t>(event.lock_states),
      .pressed = event.pressed,
      .caps_lock = event.caps_lock_state,
      .num_lock = event.num_lock_state,
  };
}

MouseEvent ToMouseEvent(const HalvoranMouseEvent& event) {
  return {
      .x = static_cast<int32_t>(event.x),
      .y = static_cast<int32_t>(event.y),
      .button = ToMouseButton(event.button),
      .type = static_cast<int32_t>(event.type),
      .pressed = MeansButtonDown(static_cast<int32_t>(event.type)),
      .wheel_delta_x = static_cast<float>(event.wheel_delta_x),
      .wheel_delta_y = static_cast<float>(event.wheel_delta_y),
      .wheel_ticks_x = static_cast<float>(event.wheel_ticks_x),
      .wheel_ticks_y = static_cast<float>(event.wheel_ticks_y),
      .delta_x = static_cast<int32_t>(event.delta_x),
      .delta_y = static_cast<int32_t>(event.delta_y),
  };
}

}  // namespace HALVORAN_REMOTECONTROL
