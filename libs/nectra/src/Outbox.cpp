#include "libs/nectra/src/Outbox.h"

#include "libs/halvoran-common/src/Singleton.h"

namespace nectra {

Outbox* Outbox::GetInstance() { return HALVORAN_COMMON::Singleton<Outbox>::GetInstance(); }

void Outbox::Push(EventQueue::Event event) {
  m_received.fetch_add(1, std::memory_order_relaxed);
  if (m_queue.Push(std::move(event))) {
    if (const WakeHook wake = m_wake.load(std::memory_order_acquire)) wake();
  }
}

void Emit(EventQueue::Event event) { Outbox::GetInstance()->Push(std::move(event)); }

}  // namespace nectra
