#include "tests/support/events/EventRecorder.h"

#include <algorithm>
#include <condition_variable>
#include <iterator>
#include <mutex>
#include <utility>

#include "libs/halvoran-common/src/Singleton.h"
#include "libs/nectra/src/LoopListeners.h"
#include "libs/nectra/src/Outbox.h"
#include "tests/support/WaitFor.h"

namespace support {
namespace {

/// Counts the wake-ups of the outbox, for a waiting test to see that there is something to take.
struct Arrivals {
  std::mutex mutex;
  std::condition_variable arrived;
  uint64_t count = 0;  ///< Guarded by `mutex`.

  static Arrivals& Get() { return *HALVORAN_COMMON::Singleton<Arrivals>::GetInstance(); }

  static void Wake() {
    Arrivals& arrivals = Get();
    {
      const std::scoped_lock lock(arrivals.mutex);
      ++arrivals.count;
    }
    arrivals.arrived.notify_all();
  }

  uint64_t Count() {
    const std::scoped_lock lock(mutex);
    return count;
  }

  /// False when nothing arrived after `seen` before the deadline.
  bool WaitPast(uint64_t seen, std::chrono::steady_clock::time_point deadline) {
    std::unique_lock lock(mutex);
    return arrived.wait_until(lock, deadline, [&] { return count != seen; });
  }
};

}  // namespace

EventRecorder::EventRecorder() { nectra::Outbox::GetInstance()->SetWakeHook(&Arrivals::Wake); }

EventRecorder::~EventRecorder() { nectra::Outbox::GetInstance()->SetWakeHook(nullptr); }

void EventRecorder::Collect() {
  std::ranges::move(nectra::Outbox::GetInstance()->TakeAll(), std::back_inserter(m_events));
}

std::vector<EventText> EventRecorder::Take() {
  Collect();
  std::vector<EventText> texts;
  for (const auto& event : std::exchange(m_events, {})) texts.push_back(TextOf(*event));
  return texts;
}

std::optional<EventText> EventRecorder::Await(std::string_view name) {
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  while (true) {
    // Read before taking: whatever arrives after the take then moves the count on.
    const uint64_t seen = Arrivals::Get().Count();
    Collect();
    const auto found = std::ranges::find(m_events, name, &nectra::CallbackInterface::Name);
    if (found != m_events.end()) {
      EventText event = TextOf(**found);
      m_events.erase(found);
      return event;
    }
    if (!Arrivals::Get().WaitPast(seen, deadline)) return std::nullopt;
  }
}

void EventRecorder::RunLoopListeners() { nectra::LoopListeners::GetInstance()->RunAll(); }

}  // namespace support
