#pragma once

#include <cstdint>

#include "libs/nectra/src/Record.h"

namespace HALVORAN_REMOTEWINDOWMANAGER {

/// In global points, with y growing downwards.
NECTRA_RECORD(WindowRect, (int64_t, x), (int64_t, y), (int64_t, width), (int64_t, height));

NECTRA_RECORD(KeyModifiers, (bool, ctrlKey), (bool, altKey), (bool, shiftKey), (bool, metaKey));

/// `kDestroyed` also stands for the window's application hiding itself.
enum class WindowStatus : int32_t { kDestroyed = 2, kCreated = 3, kMinimized = 4, kRestored = 5 };
enum class MouseEventType : int32_t { kEnter = 0, kLeave = 1, kMove = 2 };
enum class HotKeyState : int32_t { kReleased = 0, kPressed = 1 };
enum class ErrorCode : int32_t { kSuccess = 0, kFailure = 1 };

}  // namespace HALVORAN_REMOTEWINDOWMANAGER
