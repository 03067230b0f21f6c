#pragma once

#include <algorithm>
#include <atomic>
#include <memory>
#include <vector>

#include "libs/nectra/src/CallbackInterface.h"

namespace nectra {

/// An unbounded queue that any thread adds to and one thread empties. It has no lock, so an audio or capture
/// thread is never put to sleep by another producer: events are linked newest first, and turned round when
/// taken.
class EventQueue {
 public:
  using Event = std::unique_ptr<CallbackInterface>;

  ~EventQueue() { TakeAll(); }

  /// Answers whether the queue was empty before.
  bool Push(Event event) {
    CallbackInterface* newest = event.release();
    // Once it is in, the event may already be taken and gone, so what it followed is read from `older`.
    CallbackInterface* older = m_newest.load(std::memory_order_relaxed);
    do {
      newest->m_older = older;
    } while (
        !m_newest.compare_exchange_weak(older, newest, std::memory_order_release, std::memory_order_relaxed));
    return older == nullptr;
  }

  /// Everything pushed so far, oldest first.
  std::vector<Event> TakeAll() {
    std::vector<Event> events;
    for (CallbackInterface* event = m_newest.exchange(nullptr, std::memory_order_acquire); event != nullptr;
         event = event->m_older) {
      events.emplace_back(event);
    }
    std::ranges::reverse(events);
    return events;
  }

 private:
  std::atomic<CallbackInterface*> m_newest = nullptr;
};

}  // namespace nectra
