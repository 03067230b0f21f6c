#pragma once

#include <xcb/xcb.h>

#include <optional>
#include <span>

#include "platform/desktop/include/Keyboard.h"

namespace platform::desktop {

inline constexpr KeyCode kCapsLockKey = 57;

/// The server's code for a key of the main block or an arrow; nothing for any other.
std::optional<xcb_keycode_t> ToServerKey(KeyCode key);

/// Reads a set of keys in the server's form, which has one bit for each.
inline bool Contains(std::span<const uint8_t, 32> keys, xcb_keycode_t key) {
  return keys[key / 8] >> key % 8 & 1;
}

}  // namespace platform::desktop
