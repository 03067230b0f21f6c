#include "platform/main-queue/include/MainQueue.h"

#include <pthread.h>
#include <unistd.h>
#include <uv.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <utility>
#include <vector>

#include "platform/base/include/Mutex.h"

namespace platform::main_queue {
namespace {

struct Queue {
  std::atomic<std::thread::id> mainThread;  ///< None until `wakeUp` is ready.
  uv_async_t wakeUp{};
  Mutex mutex;
  std::vector<Task> tasks GUARDED_BY(mutex);
};

/// Never destroyed: the loop holds its handle, and threads may still post while the process exits.
Queue& TheQueue() {
  static auto* const queue = new Queue;
  return *queue;
}

void Drain(uv_async_t* /*wakeUp*/) {
  std::vector<Task> tasks;
  {
    const MutexLock lock(TheQueue().mutex);
    tasks.swap(TheQueue().tasks);
  }
  for (const Task& task : tasks) task();
}

}  // namespace

void Attach() {
  Queue& queue = TheQueue();
  const MutexLock lock(queue.mutex);
  if (queue.mainThread != std::thread::id()) return;

  uv_async_init(uv_default_loop(), &queue.wakeUp, Drain);
  uv_unref(reinterpret_cast<uv_handle_t*>(&queue.wakeUp));
  queue.mainThread = std::this_thread::get_id();
  // Runs what was posted early, and wakes a host that sleeps on the loop so that it sees the new handles.
  uv_async_send(&queue.wakeUp);
}

bool IsMainThread() { return TheQueue().mainThread == std::this_thread::get_id(); }

void detail::CheckMainThread(const std::source_location& caller) {
  const std::thread::id mainThread = TheQueue().mainThread;
  if (mainThread == std::thread::id() || mainThread == std::this_thread::get_id()) return;

  std::array<char, 16> name{};
  pthread_getname_np(pthread_self(), name.data(), name.size());
  std::fprintf(stderr, "%s is for the JavaScript thread only, but thread %d \"%s\" called it (%s:%u)\n",
               caller.function_name(), static_cast<int>(gettid()), name.data(), caller.file_name(),
               static_cast<unsigned>(caller.line()));
  std::abort();
}

void Post(Task task) {
  Queue& queue = TheQueue();
  const MutexLock lock(queue.mutex);
  queue.tasks.push_back(std::move(task));
  if (queue.mainThread != std::thread::id()) uv_async_send(&queue.wakeUp);
}

struct Timer::Handle {
  uv_timer_t timer{};
  Task task;

  uv_handle_t* Base() { return reinterpret_cast<uv_handle_t*>(&timer); }

  void Start(uint64_t delayMs, uint64_t periodMs, Task newTask) {
    task = std::move(newTask);
    // The loop's clock stands still while JavaScript runs; the delay is meant from now.
    uv_update_time(timer.loop);
    uv_timer_start(&timer, Fire, delayMs, periodMs);
  }

  static void Fire(uv_timer_t* timer) {
    const Task task = static_cast<Handle*>(timer->data)->task;  // a copy, since it may replace itself
    task();
  }
};

Timer::Timer() : m_handle(std::make_unique<Handle>()) {
  RequireMainThread();
  uv_timer_init(uv_default_loop(), &m_handle->timer);
  uv_unref(m_handle->Base());
  m_handle->timer.data = m_handle.get();
}

Timer::~Timer() {
  RequireMainThread();
  m_handle->task = nullptr;
  // The loop uses the handle until it reports it closed.
  uv_close(m_handle.release()->Base(),
           [](uv_handle_t* closed) { delete static_cast<Handle*>(closed->data); });
}

void Timer::StartOnce(std::chrono::milliseconds delay, Task task) {
  RequireMainThread();
  m_handle->Start(std::max<int64_t>(delay.count(), 0), 0, std::move(task));
}

void Timer::StartRepeating(std::chrono::milliseconds period, Task task) {
  RequireMainThread();
  const uint64_t periodMs = std::max<int64_t>(period.count(), 1);
  m_handle->Start(periodMs, periodMs, std::move(task));
}

void Timer::Stop() {
  RequireMainThread();
  uv_timer_stop(&m_handle->timer);
  m_handle->task = nullptr;
}

bool Timer::IsRunning() const {
  RequireMainThread();
  return uv_is_active(m_handle->Base()) != 0;
}

}  // namespace platform::main_queue
