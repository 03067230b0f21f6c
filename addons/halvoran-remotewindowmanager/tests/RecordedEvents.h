// The addon's events as a test sees them: as text, in the order sent, with the thread that sent each.
#pragma once

#include <functional>
#include <string>
#include <thread>

#include "tests/support/Inbox.h"

namespace HALVORAN_REMOTEWINDOWMANAGER {

struct RecordedEvent {
  /// Such as "RECT 12 [0 0 100 50]", "STATUS 12 2", "ACTIVE 12 1", "MOUSE 0 5 6", "HOTKEY ctrl+65 1".
  std::string text;
  std::thread::id thread;
};

class RecordedEvents {
 public:
  using Hook = std::function<void(const std::string& text)>;

  static RecordedEvents& Get();

  /// Runs for each event as it is sent, on the thread that sends it, after it is noted.
  void SetHook(Hook hook);

  void Add(std::string text);

  support::Inbox<RecordedEvent> inbox;

 private:
  std::mutex m_mutex;
  Hook m_hook;
};

}  // namespace HALVORAN_REMOTEWINDOWMANAGER
