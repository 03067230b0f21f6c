// Changing how an existing window looks and where it lies, whether or not it has been shown yet. Each change
// waits for the window manager, for half a second at most, so that the next call builds on it. For a closed
// window they do nothing. Main thread only.
#pragma once

#include "platform/desktop/include/Types.h"

namespace platform::desktop {

/// Whether the window stays above ordinary windows.
bool IsKeptAbove(WindowId id);
void SetKeptAbove(WindowId id, bool above);

/// A window that leaves all desktops stays on the current one.
bool IsOnAllDesktops(WindowId id);
void SetOnAllDesktops(WindowId id, bool onAll);

/// A full-screen window covers its display, panels and docks included. Afterwards it has its earlier frame.
void SetFullScreen(WindowId id, bool fullScreen);

/// `frame` includes the title bar and the edges.
void SetWindowFrame(WindowId id, const Rect& frame);

/// Takes away the close, minimise and maximise buttons, if the window manager lets applications choose.
void HideWindowButtons(WindowId id);

/// Puts the window directly above `other`, as far as their layers allow; in front of its layer when `other`
/// is 0.
void OrderWindowAbove(WindowId id, WindowId other);

/// Hides are counted: each needs a show. A show without a hide does nothing.
void SetCursorVisible(bool visible);

}  // namespace platform::desktop
