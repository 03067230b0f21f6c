#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>

#include "platform/base/include/Mutex.h"

namespace HALVORAN_SCREENCAPTURE {

/// Work that a capture thread leaves for the main thread. Around the stop of a share the queue is closed and
/// emptied, so that the main thread never joins a thread that is waiting for it.
class TaskQueue {
 public:
  using Task = std::function<void()>;

  static TaskQueue& GetInstance();

  /// Any thread. False, and the task is dropped, while adding is disabled.
  bool AddAsyncTaskToMainThread(const Task& task) EXCLUDES(m_mutex);

  /// The same, but it returns only when the task has run or has been cancelled. Any thread but the main one.
  bool AddSyncTaskToMainThread(const Task& task) EXCLUDES(m_mutex);

  /// Main thread. Runs what has been queued so far; what these tasks add waits for the next call.
  void RunTask() EXCLUDES(m_mutex);

  /// Main thread. Drops the queued tasks and releases every waiting caller. Called by a task, it lets the
  /// asynchronous rest of that task's batch run.
  void CancelAllTask() EXCLUDES(m_mutex);

  void DisableAddTask() EXCLUDES(m_mutex);
  void EnableAddTask() EXCLUDES(m_mutex);

 private:
  std::deque<Task> TakeTasks() EXCLUDES(m_mutex);

  /// Never held while a task runs, since tasks may queue others.
  platform::Mutex m_mutex;
  std::condition_variable m_cond;  ///< A synchronous task has run, or the queue was emptied.
  std::deque<Task> m_tasks GUARDED_BY(m_mutex);
  bool m_enabled GUARDED_BY(m_mutex) = true;
  uint64_t m_cancelCount GUARDED_BY(m_mutex) = 0;
};

}  // namespace HALVORAN_SCREENCAPTURE
