#pragma once

#include <optional>
#include <string_view>
#include <vector>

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

  /// Waits until an event of that name has come, or the test's patience has ended. Hands out the oldest one
  /// not handed out before; the others stay for `Take` and later calls.
  std::optional<EventText> Await(std::string_view name);

  /// Runs what the scheduler would run at the end of a tick (`nectra::LoopListeners`). Call it on the thread
  /// that stands for the JavaScript thread.
  static void RunLoopListeners();

 private:
  void Collect();

  std::vector<EventText> m_events;
};

}  // namespace support
