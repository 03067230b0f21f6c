#pragma once

#include <bitset>
#include <memory>
#include <optional>
#include <vector>

#include "platform/desktop/include/MouseMonitor.h"
#include "platform/desktop/linux/Connection.h"

namespace platform::desktop {

/// The mouse's events through the Record extension, which unlike XInput also tells when a program moves the
/// pointer.
class MouseRecording {
 public:
  struct Entry {
    MouseAction action;
    Point location;
  };

  /// Records from its return on. Null without a server that can record.
  static std::unique_ptr<MouseRecording> Start();

  /// What has happened since the last call.
  std::vector<Entry> Take();

  bool IsAlive() const { return m_data->IsAlive(); }

 private:
  std::optional<MouseAction> Classify(const xcb_button_press_event_t& event);

  std::unique_ptr<Connection> m_data;  ///< Carries the answers to one endless request, and nothing else.
  unsigned m_request = 0;
  std::bitset<256> m_buttonsDown;  ///< Recorded events do not tell.
};

}  // namespace platform::desktop
