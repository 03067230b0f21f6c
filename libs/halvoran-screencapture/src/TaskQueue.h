#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>

namespace HALVORAN_SCREENCAPTURE {

/// Work that a capture thread leaves for the main thread. Around the stop of a share the queue is closed and
/// emptied, so that the main thread never joins a thread that is waiting for it.
class TaskQueue {
 public:
  using Task = std::function<void()>;

  static TaskQueue& GetInstance();

  /// Any thread. False, and the task is dropped, while adding is disabled.
  bool AddAsyncTaskToMainThread(const Task& task);

  /// The same, but it returns only when the task has run or has been cancelled. Any thread but the main one.
  bool AddSyncTaskToMainThread(const Task& task);

  /// Main thread. Runs what has been queued so far; what these tasks add waits for the next call.
  void RunTask();

  /// Main thread. Drops the queued tasks and releases every waiting caller. Called by a task, it lets the
  /// asynchronous rest of that task's batch run.
  void CancelAllTask();

  void DisableAddTask();
  void EnableAddTask();

 private:
  std::deque<Task> TakeTasks();

  std::mutex m_mutex;  ///< Guards all below.
  std::condition_variable m_cond;
  std::deque<Task> m_tasks;
  bool m_enabled = true;
  uint64_t m_cancelCount = 0;
};

}  // namespace HALVORAN_SCREENCAPTURE
