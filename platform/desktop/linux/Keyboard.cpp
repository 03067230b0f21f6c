#include "platform/desktop/include/Keyboard.h"

#include <algorithm>

#include "platform/desktop/linux/Connection.h"
#include "platform/desktop/linux/ServerKeys.h"

namespace platform::desktop {
namespace {

using namespace std::chrono_literals;

/// As long as the other waits for the server; a caller that polls would otherwise wait without end.
constexpr auto kAnswerPatience = 500ms;

}  // namespace

bool KeyboardState::IsDown(KeyCode key) const {
  const auto code = ToServerKey(key);
  return code && Contains(m_serverKeys, *code);
}

std::optional<KeyboardState> ReadKeyboard() {
  const auto x = Connection::Shared();
  if (!x) return KeyboardState();
  const auto down = x->Ask(xcb_query_keymap_reply, xcb_query_keymap(*x)).Get(kAnswerPatience);
  if (!down) return x->IsAlive() ? std::nullopt : std::optional(KeyboardState());
  std::array<uint8_t, 32> keys{};
  std::ranges::copy(down->keys, keys.begin());
  return KeyboardState(keys);
}

bool IsKeyDown(KeyCode key) {
  const auto keyboard = ReadKeyboard();
  return keyboard && keyboard->IsDown(key);
}

}  // namespace platform::desktop
