#pragma once

#include <cstdint>

#include "platform/desktop/include/Keyboard.h"

namespace HALVORAN_REMOTEWINDOWMANAGER {

/// Whether a key was down when `keyboard` was read, whichever application had the focus.
struct KeyDetection {
  enum class KeyModifier { kCtrl, kAlt, kShift, kMeta };

  /// Takes a JavaScript key code. A key that the converter does not know is never down.
  static bool IsKeyDown(const platform::desktop::KeyboardState& keyboard, uint32_t domCode);

  /// Only the left-hand key counts.
  static bool IsKeyDown(const platform::desktop::KeyboardState& keyboard, KeyModifier modifier);
};

}  // namespace HALVORAN_REMOTEWINDOWMANAGER
