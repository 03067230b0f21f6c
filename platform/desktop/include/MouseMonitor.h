#pragma once

#include <functional>
#include <memory>

#include "platform/desktop/include/Types.h"

namespace platform::desktop {

enum class MouseAction {
  kMoved,
  kLeftDown,
  kLeftUp,
  kLeftDragged,
  kRightDown,
  kRightUp,
  kRightDragged,
  kOtherDown,
  kOtherUp,
  kOtherDragged,
  kScrolled,
};

/// Sees everything that the mouse does, wherever it points, and takes nothing away from its receiver.
/// The callback runs from `PumpEvents`. Main thread only.
class MouseMonitor {
 public:
  using Callback = std::function<void(MouseAction, Point)>;

  /// Without a window server it waits for one.
  explicit MouseMonitor(Callback callback);

 private:
  class Hub;

  std::shared_ptr<Hub> m_hub;
  std::shared_ptr<Callback> m_callback;
};

}  // namespace platform::desktop
