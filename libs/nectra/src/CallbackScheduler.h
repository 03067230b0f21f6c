#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "libs/halvoran-log/src/Logger.h"
#include "libs/halvoran-log/src/Throttle.h"
#include "libs/nectra/src/EventQueue.h"
#include "libs/nectra/src/Record.h"

struct uv_timer_s;

namespace nectra {

NECTRA_RECORD(SchedulerStats, (int32_t, pendingCallbackNum), (int32_t, consumedCallbackNum),
              (int32_t, totalRecievedCallbackNum), (int32_t, runningCallbackNum), (int32_t, uvStartTime),
              (uint64_t, uvTimestamp), (int32_t, lastTimerInterval), (std::string, runningCallbacksStr));

/// Delivers an addon's events to JavaScript. A timer on the host's loop ticks 200 ms after the addon was
/// loaded and then every 50 ms. Each tick takes what the addon's `Outbox` holds, delivers it in order, and
/// then runs the `LoopListeners`. The timer keeps the host's loop alive.
///
/// What a listener throws comes back as "THROW_ERROR". When nothing listens for that, a line with the event's
/// name and the thrown value (an Error's stack) goes to standard error and to the addon's log, so that no
/// exception vanishes.
class CallbackScheduler {
 public:
  /// The first call, which module initialisation makes, must come from the JavaScript thread.
  static CallbackScheduler* GetInstance();

  /// Any thread. Never waits for JavaScript; drops the event when the outbox is full. The same as `Emit`.
  static void QueueCallback(EventQueue::Event event);

  // The rest is for the JavaScript thread only.

  /// The addon's own log, which then also takes the runtime's error and warning lines; nullptr for none.
  void SetLog(const HALVORAN_LOG::Logger* log) { m_log = log; }

  /// Runs `listener` at the end of every tick from now on. Answers its id, counting from 1. The same as
  /// `LoopListeners::Add`.
  static int AddLoopListener(std::function<void()> listener);

  /// Sets the spacing of the ticks after the one that is already due. 0 counts as 1.
  void SetTimerRepeat(uint64_t intervalMs);

  SchedulerStats GetStats() const;

 private:
  /// Consecutive tasks of one name. A task's id is its place among all that were ever queued, counting
  /// from 1.
  struct TaskRun {
    std::string_view name;
    uint64_t firstId;
    uint64_t lastId;
  };

  CallbackScheduler();
  ~CallbackScheduler();

  static void timer_cb(uv_timer_s* timer);
  void Tick();
  void Deliver(std::vector<EventQueue::Event> events);
  /// Once the events are taken, how many the full outbox had to drop since it was last said.
  void ReportDropped();
  std::string DescribeLastDrain() const;

  std::unique_ptr<uv_timer_s> m_timer;
  uint64_t m_startTime;
  uint64_t m_lastTickTime;
  uint64_t m_lastTimerInterval = 0;
  uint64_t m_consumed = 0;
  uint64_t m_shared_id = 0;  ///< The id of the last task taken from the queue.
  std::vector<TaskRun> m_lastDrain;
  const HALVORAN_LOG::Logger* m_log = nullptr;
  uint64_t m_dropped = 0;  ///< Not yet said.
  HALVORAN_LOG::Throttle m_droppedThrottle;
};

}  // namespace nectra
