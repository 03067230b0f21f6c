#pragma once

#include <cstdint>

namespace platform::desktop {

/// The server's button numbers. A notch of a wheel is a click of one of the last four.
enum Button : uint8_t {
  kLeftButton = 1,
  kMiddleButton,
  kRightButton,
  kWheelUp,
  kWheelDown,
  kWheelLeft,
  kWheelRight,
};

}  // namespace platform::desktop
