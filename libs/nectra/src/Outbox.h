#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "libs/nectra/src/EventQueue.h"

namespace nectra {

/// An addon's events on their way to JavaScript. Any thread emits; one consumer takes them: the scheduler
/// on the JavaScript thread in an addon, or a test in a program without Node.
///
/// What waits is bounded, since a peer can make events faster than a busy JavaScript thread takes them.
class Outbox {
 public:
  /// Called on the emitting thread when an event arrives in an empty outbox. It must not block for long.
  using WakeHook = void (*)();

  /// The most events that wait at once, about a million. A busy meeting makes a few thousand a second and
  /// JavaScript takes them every 50 ms, so only a JavaScript thread held for minutes comes near it; a burst
  /// of a million from several threads still fits. At the bound, small events hold some 60 MiB.
  static constexpr uint64_t kCapacity = uint64_t{1} << 20;
  /// An event that may be dropped finds the outbox full at a quarter of that, so that however many a peer
  /// makes, they never crowd out one that changes what JavaScript knows, such as a join.
  static constexpr uint64_t kCapacityForDroppable = kCapacity / 4;

  static Outbox* GetInstance();

  /// Any thread. Never waits for the consumer; an event that finds the outbox full for its kind is dropped
  /// and counted.
  void Push(EventQueue::Event event);

  /// The consumer's: everything pushed so far, oldest first.
  std::vector<EventQueue::Event> TakeAll();

  /// The consumer's: how many events were dropped since it last asked.
  uint64_t TakeDropped() { return m_dropped.exchange(0, std::memory_order_relaxed); }

  /// How many events were ever queued, not counting those dropped.
  uint64_t Received() const { return m_received.load(std::memory_order_relaxed); }

  /// Replaces the hook; nullptr removes it.
  void SetWakeHook(WakeHook hook) { m_wake.store(hook, std::memory_order_release); }

 private:
  EventQueue m_queue;
  std::atomic<uint64_t> m_received = 0;
  std::atomic<uint64_t> m_taken = 0;  ///< Written by the consumer alone.
  std::atomic<uint64_t> m_dropped = 0;
  std::atomic<WakeHook> m_wake = nullptr;
};

/// Queues `event` in the addon's outbox. Any thread.
void Emit(EventQueue::Event event);

}  // namespace nectra
