#include "addons/halvoran-remotecontrol/src/InputInjector.h"

#include "addons/halvoran-remotecontrol/src/Log.h"
#include "libs/halvoran-common/src/KeycodeConverter.h"
#include "libs/halvoran-common/src/Truncate.h"

namespace HALVORAN_REMOTECONTROL {
namespace {

namespace KeycodeConverter = HALVORAN_COMMON::KeycodeConverter;

/// A browser counts downwards and to the right, a wheel the other way.
int64_t ToWheelDistance(float delta) { return -int64_t{HALVORAN_COMMON::TruncateToInt32(delta)}; }

}  // namespace

void InputInjector::UnInit() {
  m_source.reset();
  m_buttons = {};
}

void InputInjector::InjectKeyEvent(const KeyEvent& event) {
  const int key = KeycodeConverter::DomCodeToNativeKeycode(static_cast<uint32_t>(event.keycode));
  if (key == KeycodeConverter::InvalidNativeKeycode()) {
    kLog.Info("!!!--- InvalidNativeKeycode ---!!!");
  } else if (m_source) {
    m_source->PostKey(key, event.pressed);
  }
}

void InputInjector::InjectMouseEvent(const MouseEvent& event) {
  if (!m_source) return;
  // A position off the picture would land on a display that is not shared.
  if (!m_converter.IsOnViewport(event.x, event.y)) {
    kLog.Info("Drop mouse event outside viewport area");
    return;
  }
  switch (event.button) {
    case MouseButton::kLeft: m_buttons.left = event.pressed; break;
    case MouseButton::kMiddle: m_buttons.middle = event.pressed; break;
    case MouseButton::kRight: m_buttons.right = event.pressed; break;
    default: kLog.Info("Unsupported mouse button = {}", static_cast<int32_t>(event.button));
  }

  platform::Point location{event.x, event.y};
  m_converter.ViewportToScreen(location.x, location.y);
  if (!m_source->PostMouse(location, m_buttons)) kLog.Warning("CGPostMouseEvent error!!!");
  m_source->PostScroll(ToWheelDistance(event.wheel_delta_y), ToWheelDistance(event.wheel_delta_x));
}

}  // namespace HALVORAN_REMOTECONTROL
