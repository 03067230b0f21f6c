#pragma once

namespace platform::desktop {

/// Handles everything that the window server has sent so far for this deliverable's own windows, watchers
/// and monitors, without waiting. Their callbacks run from here and nowhere else. Main thread only.
void PumpEvents();

}  // namespace platform::desktop
