/*
 * Hands tasks from other threads to the main thread, which takes the whole queue under the lock
 * and runs it with the lock free. A synchronous caller sleeps until its task has set a flag or a
 * cancel has raised the count noted when it queued.
 */
#include "libs/halvoran-screencapture/src/TaskQueue.h"

#include <utility>

#include "libs/halvoran-common/src/Singleton.h"
#include "platform/main-queue/include/MainQueue.h"

namespace HALVORAN_SCREENCAPTURE {

TaskQueue& TaskQueue::GetInstance() { return *HALVORAN_COMMON::Singleton<TaskQueue>::GetInstance(); }

bool TaskQueue::AddAsyncTaskToMainThread(const Task& task) {
  const platform::MutexLock lock(m_mutex);
  if (m_enabled) m_tasks.push_back(task);
  return m_enabled;
}

bool TaskQueue::AddSyncTaskToMainThread(const Task& task) {
  platform::MutexLock lock(m_mutex);
  if (!m_enabled) return false;

  bool done = false;
  const uint64_t cancelCount = m_cancelCount;
  m_tasks.push_back([this, cancelCount, &task, &done]() EXCLUDES(m_mutex) {
    platform::MutexLock taskLock(m_mutex);
    // An earlier task of this batch has cancelled, so the caller has left with all that we refer to.
    if (m_cancelCount != cancelCount) return;
    taskLock.Unlock();
    task();
    taskLock.Lock();
    done = true;
    m_cond.notify_all();
  });
  // Waiting releases the lock, so the main thread can take the batch. All callers share one
  // condition variable, hence each checks its own flag.
  lock.Wait(m_cond, [&]() REQUIRES(m_mutex) { return done || m_cancelCount != cancelCount; });
  // Also true after a cancel: it tells that the task was queued, not that it ran.
  return true;
}

void TaskQueue::RunTask() {
  platform::main_queue::RequireMainThread();
  for (std::deque<Task> batch = TakeTasks(); !batch.empty(); batch.pop_front()) batch.front()();
}

void TaskQueue::CancelAllTask() {
  platform::main_queue::RequireMainThread();
  std::deque<Task> dropped;  // Destroyed once the lock is free.
  const platform::MutexLock lock(m_mutex);
  dropped.swap(m_tasks);
  // The swap cannot reach tasks that RunTask has already taken; the raised count makes the
  // synchronous ones among them return early.
  ++m_cancelCount;
  m_cond.notify_all();
}

void TaskQueue::DisableAddTask() {
  const platform::MutexLock lock(m_mutex);
  m_enabled = false;
}

void TaskQueue::EnableAddTask() {
  const platform::MutexLock lock(m_mutex);
  m_enabled = true;
}

std::deque<TaskQueue::Task> TaskQueue::TakeTasks() {
  const platform::MutexLock lock(m_mutex);
  return std::exchange(m_tasks, {});
}

}  // namespace HALVORAN_SCREENCAPTURE
