#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <thread>

#include "platform/base/include/Mutex.h"
#include "platform/base/include/UniqueFd.h"

namespace platform::engine_kit {

/// The engine's thread. It works in steps, each a task, a ready descriptor or a tick, and all of
/// the engine's state that is not said to be otherwise belongs to it.
class EventLoop {
 public:
  using Task = std::function<void()>;

  /// Throws `std::system_error` when the system has no descriptor or thread to spare.
  EventLoop();
  ~EventLoop();

  // For any thread.

  /// Queues a step. False, and nothing runs, once the loop is stopping.
  bool Post(Task task) EXCLUDES(m_mutex);
  /// Runs `task` as a step and waits until it and what it deferred are done. On the loop's own
  /// thread it simply calls it. Nothing runs once the loop is stopping.
  void Invoke(const Task& task);
  /// Runs the steps already queued and joins the thread.
  void Stop() EXCLUDES(m_mutex);

  // For the loop's thread.

  /// Runs `task` when the current step is over, so that it finds no change half made.
  void Defer(Task task) { m_deferred.push_back(std::move(task)); }
  void DropDeferred() { m_deferred.clear(); }

  /// Starts watching `fd` for epoll's `events`, or changes the watch. The handler may be called
  /// when there is nothing to do, and may end its own watch.
  void Watch(int fd, uint32_t events, Task handler);
  void Unwatch(int fd);

  /// Sets the one periodic task; a period of zero ends it.
  void SetTick(std::chrono::milliseconds period, Task tick);

 private:
  void Run();
  void RunQueued();
  void RunDeferred();

  UniqueFd m_epoll;
  UniqueFd m_wake;
  UniqueFd m_timer;
  std::map<int, Task> m_handlers;
  std::deque<Task> m_deferred;
  bool m_running = true;

  Mutex m_mutex;
  std::deque<Task> m_queued GUARDED_BY(m_mutex);
  bool m_stopping GUARDED_BY(m_mutex) = false;

  std::thread m_thread;
};

}  // namespace platform::engine_kit
