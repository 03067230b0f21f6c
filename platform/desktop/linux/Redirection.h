// X keeps no pixels for the covered part of a window, unless the window is redirected into a pixmap of its
// own. That pixmap starts as a copy of the screen, so until the application has painted, it shows the very
// windows that cover it: just those that a picture is meant to leave out.
#pragma once

#include "platform/desktop/linux/Region.h"
#include "platform/desktop/linux/Renderer.h"

namespace platform::desktop {

/// Redirects `frame`, or every frame if that is the root, for as long as the renderer lives. The covered
/// parts are scrubbed, and it waits a moment for them to be painted. False when the server cannot do it.
bool Redirect(const Renderer& renderer, xcb_window_t frame);

/// Blackens `area` of a frame, given in the root's coordinates, and has its application paint that again.
void Scrub(const Renderer& renderer, xcb_window_t frame, const Region& area);

}  // namespace platform::desktop
