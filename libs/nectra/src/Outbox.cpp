#include "libs/nectra/src/Outbox.h"

#include "libs/halvoran-common/src/Singleton.h"

namespace nectra {

Outbox* Outbox::GetInstance() { return HALVORAN_COMMON::Singleton<Outbox>::GetInstance(); }

void Outbox::Push(EventQueue::Event event) {
  // An event is counted as received before it is in the queue, so that no count taken runs ahead of it. A
  // count that was raised for an event that is then dropped may make another producer drop one too early.
  const uint64_t capacity = event->MayBeDropped() ? kCapacityForDroppable : kCapacity;
  const uint64_t taken = m_taken.load(std::memory_order_relaxed);
  if (m_received.fetch_add(1, std::memory_order_relaxed) - taken >= capacity) {
    m_received.fetch_sub(1, std::memory_order_relaxed);
    m_dropped.fetch_add(1, std::memory_order_relaxed);
    return;
  }
  if (m_queue.Push(std::move(event))) {
    if (const WakeHook wake = m_wake.load(std::memory_order_acquire)) wake();
  }
}

std::vector<EventQueue::Event> Outbox::TakeAll() {
  std::vector<EventQueue::Event> events = m_queue.TakeAll();
  m_taken.fetch_add(events.size(), std::memory_order_relaxed);
  return events;
}

void Emit(EventQueue::Event event) { Outbox::GetInstance()->Push(std::move(event)); }

}  // namespace nectra
