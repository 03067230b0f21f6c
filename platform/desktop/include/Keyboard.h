#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace platform::desktop {

/// A macOS virtual key code. It names a place on the keyboard, whatever the layout makes of it.
using KeyCode = uint16_t;

/// The keys that were down at one moment, whichever application had the focus.
class KeyboardState {
 public:
  /// One bit for each of the server's keys.
  explicit KeyboardState(const std::array<uint8_t, 32>& serverKeys = {}) : m_serverKeys(serverKeys) {}

  bool IsDown(KeyCode key) const;

 private:
  std::array<uint8_t, 32> m_serverKeys;
};

/// All keys at once, for a caller that asks about several. Nothing is down without a server; nothing is
/// known of a server that does not answer within half a second. Any thread.
std::optional<KeyboardState> ReadKeyboard();

/// Whether the key is down now, whichever application has the focus. Any thread.
bool IsKeyDown(KeyCode key);

}  // namespace platform::desktop
