// The displays. Any thread may ask.
#pragma once

#include <optional>
#include <vector>

#include "platform/desktop/include/Types.h"

namespace platform::desktop {

struct Display {
  DisplayId id = 0;
  Rect bounds;
  /// Displays that show the same picture form a mirror set, of which only one is active.
  bool inMirrorSet = false;
  bool active = true;
};

/// Every online display, the main one first; nothing when the window server cannot be reached.
std::optional<std::vector<Display>> ListDisplays();

/// Nothing when no such display is online.
std::optional<Display> FindDisplay(DisplayId id);

/// A display with id 0 and empty bounds when there is none.
Display MainDisplay();

/// The part of the main display that panels and docks leave to the windows.
Rect MainDisplayWorkArea();

}  // namespace platform::desktop
