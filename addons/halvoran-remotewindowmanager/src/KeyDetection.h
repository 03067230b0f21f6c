#pragma once

#include <cstdint>

namespace HALVORAN_REMOTEWINDOWMANAGER {

/// Whether a key is down now, whichever application has the focus. Any thread.
struct KeyDetection {
  enum class KeyModifier { kCtrl, kAlt, kShift, kMeta };

  /// Takes a JavaScript key code. A key that the converter does not know is never down.
  static bool IsKeyDown(uint32_t domCode);

  /// Only the left-hand key counts.
  static bool IsKeyDown(KeyModifier modifier);
};

}  // namespace HALVORAN_REMOTEWINDOWMANAGER
