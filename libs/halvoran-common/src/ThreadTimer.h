#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <list>
#include <mutex>
#include <thread>

namespace HALVORAN_COMMON {

/// One worker thread that runs the timers that are due, one after the other, and at most once per tick.
/// A timer's next period counts from the tick in which it fired. Any thread may call any operation, except
/// that a callback cannot stop the thread that it runs on.
class ThreadTimer {
 public:
  using Hook = std::function<void()>;
  using Callback = std::function<void(void*)>;

  ~ThreadTimer() { stopThread(); }

  /// Starts the worker unless it runs. A tick below 1 ms means 500 ms. The hooks run on the worker, before
  /// its first tick and after its last.
  void startThread(int tickMs, Hook onStart = {}, Hook onStop = {});

  /// Joins the worker and drops all timers. The object can then be started again.
  void stopThread();

  /// Answers the new timer's id, or -1 for a bad argument or without a worker. A first delay of 0 means one
  /// period.
  int startTimer(int firstDelayMs, int periodMs, Callback callback, void* argument = nullptr);

  /// Once this returns the timer's callback will not be called again and, unless this was called from a
  /// callback, is not running.
  void stopTimer(int id);

 private:
  using Clock = std::chrono::steady_clock;

  struct TimerNode {
    Clock::time_point due;
    std::chrono::milliseconds period;
    int id;
    Callback callback;
    void* argument;
    bool removed = false;
  };

  void threadProc(std::chrono::milliseconds interval);
  void tick(Clock::time_point now, std::unique_lock<std::mutex>& lock);

  std::mutex m_lifeMutex;  ///< Serialises starting and stopping; guards `m_thread`. Taken before `m_mutex`.
  std::thread m_thread;

  std::mutex m_mutex;  ///< Guards the rest. Never held while a callback runs.
  std::condition_variable m_changed;
  std::list<TimerNode> m_timers;  ///< A list, so that adding leaves the running entry where it is.
  std::thread::id m_workerId;
  bool m_running = false;
  int m_dispatchingId = -1;
  int m_nextId = 0;
};

}  // namespace HALVORAN_COMMON
