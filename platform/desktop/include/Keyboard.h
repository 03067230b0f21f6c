#pragma once

#include <cstdint>

namespace platform::desktop {

/// A macOS virtual key code. It names a place on the keyboard, whatever the layout makes of it.
using KeyCode = uint16_t;

/// Whether the key is down now, whichever application has the focus. Any thread.
bool IsKeyDown(KeyCode key);

}  // namespace platform::desktop
