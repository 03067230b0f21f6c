#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "libs/nectra/src/EventQueue.h"

namespace nectra {

/// An addon's events on their way to JavaScript. Any thread emits; one consumer takes them: the scheduler
/// on the JavaScript thread in an addon, or a test in a program without Node.
class Outbox {
 public:
  /// Called on the emitting thread when an event arrives in an empty outbox. It must not block for long.
  using WakeHook = void (*)();

  static Outbox* GetInstance();

  /// Any thread. Never refuses, and never waits for the consumer.
  void Push(EventQueue::Event event);

  /// The consumer's: everything pushed so far, oldest first.
  std::vector<EventQueue::Event> TakeAll() { return m_queue.TakeAll(); }

  /// How many events were ever pushed.
  uint64_t Received() const { return m_received.load(std::memory_order_relaxed); }

  /// Replaces the hook; nullptr removes it.
  void SetWakeHook(WakeHook hook) { m_wake.store(hook, std::memory_order_release); }

 private:
  EventQueue m_queue;
  std::atomic<uint64_t> m_received = 0;
  std::atomic<WakeHook> m_wake = nullptr;
};

/// Queues `event` in the addon's outbox. Any thread.
void Emit(EventQueue::Event event);

}  // namespace nectra
