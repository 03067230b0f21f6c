#include "addons/halvoran-remotewindowmanager/src/KeyDetection.h"

#include "libs/halvoran-common/src/KeycodeConverter.h"
#include "platform/desktop/include/Keyboard.h"

namespace HALVORAN_REMOTEWINDOWMANAGER {

namespace KeycodeConverter = HALVORAN_COMMON::KeycodeConverter;

bool KeyDetection::IsKeyDown(uint32_t domCode) {
  const int key = KeycodeConverter::DomCodeToNativeKeycode(domCode);
  return key != KeycodeConverter::InvalidNativeKeycode() && platform::desktop::IsKeyDown(key);
}

bool KeyDetection::IsKeyDown(KeyModifier modifier) {
  constexpr uint32_t modifierKeyJsCodeMap[] = {17, 18, 16, 91};
  return IsKeyDown(modifierKeyJsCodeMap[static_cast<int>(modifier)]);
}

}  // namespace HALVORAN_REMOTEWINDOWMANAGER
