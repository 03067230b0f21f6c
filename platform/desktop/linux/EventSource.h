#pragma once

#include <functional>
#include <memory>

namespace platform::desktop {

/// A place in the event pump: while it lives, every `PumpEvents` calls `handlePending`. That function may
/// make and destroy sources, its own too. Main thread only.
class EventSource {
 public:
  explicit EventSource(std::function<void()> handlePending);
  EventSource(const EventSource&) = delete;
  EventSource& operator=(const EventSource&) = delete;

 private:
  std::shared_ptr<std::function<void()>> m_handlePending;
};

}  // namespace platform::desktop
