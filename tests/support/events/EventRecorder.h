#pragma once

#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "libs/nectra/src/EventQueue.h"
#include "tests/support/events/EventText.h"

namespace support {

/// Takes the events that the code under test emits, in place of the JavaScript thread, in a program without
/// Node. One at a time in a process; events emitted before it was made are taken, too.
///
///     EventRecorder events;
///     ...
///     EXPECT_EQ(events.Await("USER_JOIN")->Text(), R"(USER_JOIN("bob", 12))");
class EventRecorder {
 public:
  EventRecorder();
  ~EventRecorder();
  EventRecorder(const EventRecorder&) = delete;
  EventRecorder& operator=(const EventRecorder&) = delete;

  /// Everything emitted and not yet handed out, oldest first. It does not wait.
  std::vector<EventText> Take();

  /// The events of that class not yet handed out, oldest first; the others stay. It does not wait.
  template <typename Event>
  std::vector<Event> TakeOf() {
    Collect();
    std::vector<Event> taken;
    std::erase_if(m_events, [&](const nectra::EventQueue::Event& event) {
      auto* const match = dynamic_cast<Event*>(event.get());
      if (match != nullptr) taken.push_back(std::move(*match));
      return match != nullptr;
    });
    return taken;
  }

  /// Waits until an event of that name has come, or the test's patience has ended. Hands out the oldest one
  /// not handed out before; the others stay for `Take` and later calls.
  std::optional<EventText> Await(std::string_view name);

  /// Runs what the scheduler would run at the end of a tick (`nectra::LoopListeners`). Call it on the thread
  /// that stands for the JavaScript thread.
  static void RunLoopListeners();

 private:
  void Collect();

  std::vector<nectra::EventQueue::Event> m_events;
};

}  // namespace support
