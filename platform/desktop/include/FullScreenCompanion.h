#pragma once

#include <memory>

#include "platform/desktop/include/Types.h"

namespace platform::desktop {

/// While it lives, a window stays in front of whichever other window the user has on full screen. It notices
/// another such window in `PumpEvents`. Main thread only.
class FullScreenCompanion {
 public:
  /// Null when the window server admits no further client.
  static std::unique_ptr<FullScreenCompanion> Create(WindowId id);

  virtual ~FullScreenCompanion() = default;
};

}  // namespace platform::desktop
