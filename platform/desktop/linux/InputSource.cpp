#include "platform/desktop/include/InputSource.h"

#include <xcb/xtest.h>

// The header names a field after a C++ keyword.
#pragma GCC diagnostic push
#ifdef __clang__
#pragma clang diagnostic ignored "-Wkeyword-macro"
#endif
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit
#pragma GCC diagnostic pop

#include <algorithm>
#include <span>
#include <vector>

#include "platform/desktop/linux/Buttons.h"
#include "platform/desktop/linux/Connection.h"
#include "platform/desktop/linux/ServerKeys.h"

namespace platform::desktop {
namespace {

/// What a browser reports for one notch.
constexpr int64_t kPixelsPerNotch = 120;
/// More than a hand can do in one event; it keeps a wild number from flooding the server.
constexpr int64_t kMaxNotches = 100;

std::shared_ptr<Connection> Server() {
  auto x = Connection::Shared();
  return x && x->Has(xcb_test_id) ? x : nullptr;
}

void Fake(const Connection& x, uint8_t type, uint8_t detail, Point location = {}) {
  const auto coordinate = [](int value) { return static_cast<int16_t>(std::clamp(value, 0, INT16_MAX)); };
  xcb_test_fake_input(x, type, detail, XCB_CURRENT_TIME, x.Root(), coordinate(location.x),
                      coordinate(location.y), 0);
}

void SetRepeating(const Connection& x, xcb_keycode_t key, xcb_auto_repeat_mode_t mode) {
  const uint32_t values[] = {key, mode};
  xcb_change_keyboard_control(x, XCB_KB_KEY | XCB_KB_AUTO_REPEAT_MODE, values);
}

/// The server would repeat a key for as long as its release is delayed. It decides that at the press, so
/// repeating is off for just that moment.
void Press(const Connection& x, xcb_keycode_t key, bool isDownAlready) {
  const auto control = x.Ask(xcb_get_keyboard_control_reply, xcb_get_keyboard_control(x)).Get();
  if (!control || !Contains(control->auto_repeats, key)) return Fake(x, XCB_KEY_PRESS, key);

  if (isDownAlready) Fake(x, XCB_KEY_RELEASE, key);
  SetRepeating(x, key, XCB_AUTO_REPEAT_MODE_OFF);
  Fake(x, XCB_KEY_PRESS, key);
  SetRepeating(x, key, XCB_AUTO_REPEAT_MODE_ON);
}

/// Sets the lock itself, since the user may have given its key another meaning. Answers what it was.
bool ExchangeCapsLock(bool isOn) {
  const auto x = Connection::Shared();
  if (!x || !x->Has(xcb_xkb_id)) return false;
  x->Ask(xcb_xkb_use_extension_reply, xcb_xkb_use_extension(*x, 1, 0));
  auto before = x->Ask(xcb_xkb_get_state_reply, xcb_xkb_get_state(*x, XCB_XKB_ID_USE_CORE_KBD));
  xcb_xkb_latch_lock_state(*x, XCB_XKB_ID_USE_CORE_KBD, XCB_MOD_MASK_LOCK, isOn ? XCB_MOD_MASK_LOCK : 0,
                           false, 0, 0, false, 0);
  x->Sync();
  const auto state = before.Get();
  return state && (state->lockedMods & XCB_MOD_MASK_LOCK);
}

/// The keys that give a modifier and are down, apart from those of Caps Lock and Num Lock (the lock and the
/// second modifier), which would toggle when pressed again.
std::vector<xcb_keycode_t> HeldModifierKeys(const Connection& x) {
  auto modifiers = x.Ask(xcb_get_modifier_mapping_reply, xcb_get_modifier_mapping(x));
  const auto down = x.Ask(xcb_query_keymap_reply, xcb_query_keymap(x)).Get();
  const auto mapping = modifiers.Get();
  if (!down || !mapping) return {};

  constexpr int kLock = 1;
  constexpr int kNumLock = 4;
  const std::span keys(xcb_get_modifier_mapping_keycodes(mapping.get()),
                       xcb_get_modifier_mapping_keycodes_length(mapping.get()));
  std::vector<xcb_keycode_t> held;
  for (size_t i = 0; i < keys.size(); ++i) {
    const auto modifier = static_cast<int>(i / mapping->keycodes_per_modifier);
    const xcb_keycode_t key = keys[i];
    if (modifier == kLock || modifier == kNumLock || key == 0 || !Contains(down->keys, key)) continue;
    if (std::ranges::find(held, key) == held.end()) held.push_back(key);
  }
  return held;
}

void ChangeButtons(const Connection& x, MouseButtons from, MouseButtons to) {
  const auto change = [&x](Button button, bool wasDown, bool isDown) {
    if (isDown != wasDown) Fake(x, isDown ? XCB_BUTTON_PRESS : XCB_BUTTON_RELEASE, button);
  };
  change(kLeftButton, from.left, to.left);
  change(kMiddleButton, from.middle, to.middle);
  change(kRightButton, from.right, to.right);
}

void Click(const Connection& x, int64_t notches, Button forwards, Button backwards) {
  for (int64_t i = 0; i < std::abs(notches); ++i) {
    Fake(x, XCB_BUTTON_PRESS, notches > 0 ? forwards : backwards);
    Fake(x, XCB_BUTTON_RELEASE, notches > 0 ? forwards : backwards);
  }
}

}  // namespace

InputSource::~InputSource() {
  for (const KeyCode key : std::set(m_keys)) PostKey(key, false);
  HoldCapsLock(false);
  if (const auto x = Server()) {
    ChangeButtons(*x, m_buttons, {});
    x->Sync();
  }
}

void InputSource::PostKey(KeyCode key, bool isDown) {
  if (key == kCapsLockKey) return HoldCapsLock(isDown);
  const auto code = ToServerKey(key);
  const auto x = code ? Server() : nullptr;
  if (!x) return;

  // The server gives a key the modifiers of whatever is held, and those that the user holds are not the
  // viewer's. So they are let go just for this key; one that the viewer presses too becomes the viewer's, and
  // the user's again when the viewer lets it go.
  std::vector<xcb_keycode_t> users = HeldModifierKeys(*x);
  std::erase_if(users, [this](xcb_keycode_t held) {
    return std::ranges::any_of(m_keys, [held](KeyCode ours) { return ToServerKey(ours) == held; });
  });
  for (const xcb_keycode_t held : users) Fake(*x, XCB_KEY_RELEASE, held);

  if (isDown) {
    if (std::erase(users, *code) != 0) m_heldByUserToo.insert(key);
    Press(*x, *code, !m_keys.insert(key).second);
  } else {
    m_keys.erase(key);
    Fake(*x, XCB_KEY_RELEASE, *code);
    if (m_heldByUserToo.erase(key) != 0) users.push_back(*code);
  }

  for (const xcb_keycode_t held : users) Fake(*x, XCB_KEY_PRESS, held);
  x->Sync();
}

void InputSource::HoldCapsLock(bool isDown) {
  if (isDown == m_capsLockBefore.has_value()) return;
  if (isDown) {
    m_capsLockBefore = ExchangeCapsLock(true);
  } else {
    ExchangeCapsLock(*std::exchange(m_capsLockBefore, std::nullopt));
  }
}

bool InputSource::PostMouse(Point location, MouseButtons buttons) {
  const auto x = Server();
  if (!x) return false;
  constexpr uint8_t kAbsolute = 0;
  Fake(*x, XCB_MOTION_NOTIFY, kAbsolute, location);
  ChangeButtons(*x, std::exchange(m_buttons, buttons), buttons);
  return x->Sync();
}

void InputSource::PostScroll(int64_t verticalPixels, int64_t horizontalPixels) {
  const int64_t vertical = m_vertical.Turn(verticalPixels);
  const int64_t horizontal = m_horizontal.Turn(horizontalPixels);
  const auto x = vertical != 0 || horizontal != 0 ? Server() : nullptr;
  if (!x) return;
  Click(*x, vertical, kWheelUp, kWheelDown);
  Click(*x, horizontal, kWheelLeft, kWheelRight);
  x->Sync();
}

int64_t InputSource::Wheel::Turn(int64_t pixels) {
  if (pixels == 0) return 0;
  const int64_t direction = pixels > 0 ? 1 : -1;
  if (std::exchange(m_direction, direction) != direction) m_pixelsAhead = 0;

  constexpr int64_t kLimit = kMaxNotches * kPixelsPerNotch;
  const int64_t owed = std::abs(std::clamp(pixels, -kLimit, kLimit)) - m_pixelsAhead;
  const int64_t notches = (owed + kPixelsPerNotch - 1) / kPixelsPerNotch;
  m_pixelsAhead = notches * kPixelsPerNotch - owed;
  return direction * notches;
}

}  // namespace platform::desktop
