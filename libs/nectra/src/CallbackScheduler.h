#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "libs/nectra/src/CallbackInterface.h"
#include "libs/nectra/src/Record.h"

struct uv_timer_s;

namespace nectra {

NECTRA_RECORD(SchedulerStats, (int32_t, pendingCallbackNum), (int32_t, consumedCallbackNum),
              (int32_t, totalRecievedCallbackNum), (int32_t, runningCallbackNum), (int32_t, uvStartTime),
              (uint64_t, uvTimestamp), (int32_t, lastTimerInterval), (std::string, runningCallbacksStr));

/// An addon's event queue. A timer on the host's loop ticks 200 ms after the addon was loaded and then every
/// 50 ms. Each tick delivers what was queued before it began, in order, and then runs the loop listeners.
/// The timer keeps the host's loop alive.
class CallbackScheduler {
 public:
  /// The first call, which module initialisation makes, must come from the JavaScript thread.
  static CallbackScheduler* GetInstance();

  /// Any thread. Never refuses, and never waits for JavaScript.
  void QueueCallback(std::unique_ptr<const CallbackInterface> event);

  // The rest is for the JavaScript thread only.

  /// Runs `listener` at the end of every tick from now on. Answers its id, counting from 1.
  int AddLoopListener(std::function<void()> listener);

  /// Sets the spacing of the ticks after the one that is already due. 0 counts as 1.
  void SetTimerRepeat(uint64_t intervalMs);

  SchedulerStats GetStats() const;

 private:
  struct CallbackTask {
    std::unique_ptr<const CallbackInterface> event;
    uint64_t id;
  };

  CallbackScheduler();
  ~CallbackScheduler();

  static void timer_cb(uv_timer_s* timer);
  void Tick();
  void Deliver(std::vector<CallbackTask>& tasks);

  mutable std::mutex m_mutex;
  std::vector<CallbackTask> m_queue;  ///< Guarded by `m_mutex`.
  uint64_t m_shared_id = 0;           ///< The last id given. Guarded by `m_mutex`.

  std::unique_ptr<uv_timer_s> m_timer;
  std::deque<std::function<void()>> m_loopListeners;  ///< A deque, since a running listener may add another.
  uint64_t m_startTime;
  uint64_t m_lastTickTime;
  uint64_t m_lastTimerInterval = 0;
  uint64_t m_consumed = 0;
  uint64_t m_running = 0;
  std::string m_runningCallbacksStr;
};

}  // namespace nectra
