#include "addons/halvoran-remotewindowmanager/src/KeyDetection.h"

#include "libs/halvoran-common/src/KeycodeConverter.h"

namespace HALVORAN_REMOTEWINDOWMANAGER {

namespace KeycodeConverter = HALVORAN_COMMON::KeycodeConverter;

bool KeyDetection::IsKeyDown(const platform::desktop::KeyboardState& keyboard, uint32_t domCode) {
  const int key = KeycodeConverter::DomCodeToNativeKeycode(domCode);
  return key != KeycodeConverter::InvalidNativeKeycode() && keyboard.IsDown(key);
}

bool KeyDetection::IsKeyDown(const platform::desktop::KeyboardState& keyboard, KeyModifier modifier) {
  constexpr uint32_t modifierKeyJsCodeMap[] = {17, 18, 16, 91};
  return IsKeyDown(keyboard, modifierKeyJsCodeMap[static_cast<int>(modifier)]);
}

}  // namespace HALVORAN_REMOTEWINDOWMANAGER
