// The records that a channel carries. The capture file holds their bytes as they are, so any bytes have to be
// a valid record: hence the padding has a name, and a flag is a byte that is true unless it is 0.
#pragma once

#include <bit>
#include <cstdint>

namespace HALVORAN_REMOTECONTROL {

struct KeyEvent {
  int32_t keycode = 0;  ///< JavaScript's.
  int32_t lock_states = 0;
  uint8_t pressed = 0;
  uint8_t caps_lock = 0;
  uint8_t num_lock = 0;
  uint8_t padding = 0;
};

enum class MouseButton : int32_t { kLeft = 1, kMiddle = 2, kRight = 3 };

struct MouseEvent {
  int32_t x = 0;
  int32_t y = 0;
  MouseButton button = MouseButton::kLeft;
  int32_t type = 0;
  uint8_t pressed = 0;  ///< Whether `button` is down from this record on.
  uint8_t padding[3] = {};
  float wheel_delta_x = 0;
  float wheel_delta_y = 0;
  float wheel_ticks_x = 0;
  float wheel_ticks_y = 0;
  int32_t delta_x = 0;
  int32_t delta_y = 0;
};

/// No client makes one.
struct TouchEvent {};

static_assert(sizeof(KeyEvent) == 12 && sizeof(MouseEvent) == 44 &&
              std::endian::native == std::endian::little);

}  // namespace HALVORAN_REMOTECONTROL
