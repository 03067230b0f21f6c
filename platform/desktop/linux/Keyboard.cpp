#include "platform/desktop/include/Keyboard.h"

#include "platform/desktop/linux/Connection.h"
#include "platform/desktop/linux/ServerKeys.h"

namespace platform::desktop {

bool IsKeyDown(KeyCode key) {
  const auto code = ToServerKey(key);
  const auto x = code ? Connection::Shared() : nullptr;
  const auto down = x ? x->Ask(xcb_query_keymap_reply, xcb_query_keymap(*x)).Get() : nullptr;
  return down && Contains(down->keys, *code);
}

}  // namespace platform::desktop
