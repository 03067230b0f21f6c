/*
 * Runs one thread that sleeps in epoll and calls the handler of a descriptor that is ready. Other
 * threads reach it through a locked queue, whose event descriptor wakes it, and the periodic task
 * comes from a timer descriptor. After each step the deferred tasks run. Handlers and deferred
 * tasks have no lock, as they belong to the loop's thread.
 */
#include "platform/engine-kit/linux/EventLoop.h"

#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/timerfd.h>

#include <array>
#include <future>
#include <system_error>
#include <utility>

#include "platform/base/include/ThreadName.h"

namespace platform::engine_kit {
namespace {

thread_local const EventLoop* t_currentLoop = nullptr;

UniqueFd Require(int fd) {
  if (fd < 0) throw std::system_error(errno, std::generic_category());
  return UniqueFd(fd);
}

/// Empties an event or timer descriptor; false when it had not fired.
bool Consume(const UniqueFd& fd) {
  eventfd_t count = 0;
  return eventfd_read(fd.Get(), &count) == 0;
}

}  // namespace

EventLoop::EventLoop()
    : m_epoll(Require(epoll_create1(EPOLL_CLOEXEC))),
      m_wake(Require(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))),
      m_timer(Require(timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC | TFD_NONBLOCK))) {
  // Before the thread starts, so that the handlers can be filled without a lock.
  Watch(m_wake.Get(), EPOLLIN, [this] { RunQueued(); });
  m_thread = std::thread([this] { Run(); });
}

EventLoop::~EventLoop() { Stop(); }

bool EventLoop::Post(Task task) {
  const MutexLock lock(m_mutex);
  if (m_stopping) return false;
  m_queued.push_back(std::move(task));
  eventfd_write(m_wake.Get(), 1);
  return true;
}

void EventLoop::Invoke(const Task& task) {
  if (t_currentLoop == this) return task();

  // Shared with the queued step, because the caller may return while `set_value` is still
  // finishing on the loop's thread.
  const auto done = std::make_shared<std::promise<void>>();
  const std::future<void> finished = done->get_future();
  const bool queued = Post([this, &task, done] {
    task();
    // Here too, since `RunQueued` would do it only after the caller had been released.
    RunDeferred();
    done->set_value();
  });
  if (queued) finished.wait();
}

void EventLoop::Stop() {
  {
    const MutexLock lock(m_mutex);
    if (std::exchange(m_stopping, true)) return;
    // Pushed directly, as `Post` now refuses; being last, it lets the steps queued before it run.
    m_queued.emplace_back([this] { m_running = false; });
    eventfd_write(m_wake.Get(), 1);
  }
  m_thread.join();
}

void EventLoop::Watch(int fd, uint32_t events, Task handler) {
  const bool isNew = m_handlers.insert_or_assign(fd, std::move(handler)).second;
  epoll_event event{.events = events, .data = {.fd = fd}};
  epoll_ctl(m_epoll.Get(), isNew ? EPOLL_CTL_ADD : EPOLL_CTL_MOD, fd, &event);
}

void EventLoop::Unwatch(int fd) {
  epoll_ctl(m_epoll.Get(), EPOLL_CTL_DEL, fd, nullptr);
  m_handlers.erase(fd);
}

void EventLoop::SetTick(std::chrono::milliseconds period, Task tick) {
  // 1500 ms becomes 1 s and 500,000,000 ns.
  const timespec interval{period.count() / 1000, period.count() % 1000 * 1'000'000};
  const itimerspec timer{interval, interval};
  timerfd_settime(m_timer.Get(), 0, &timer, nullptr);
  Watch(m_timer.Get(), EPOLLIN, [this, tick = std::move(tick)] {
    if (Consume(m_timer)) tick();
  });
}

void EventLoop::Run() {
  t_currentLoop = this;
  SetThreadName("kit-engine");
  std::array<epoll_event, 64> events;
  while (m_running) {
    const int count = epoll_wait(m_epoll.Get(), events.data(), events.size(), -1);
    for (int i = 0; i < count; ++i) {
      const auto found = m_handlers.find(events[i].data.fd);
      // An earlier handler of the same batch may have ended this watch.
      if (found == m_handlers.end()) continue;
      const Task handler = found->second;  // a copy, which outlives an Unwatch
      handler();
      RunDeferred();
    }
  }
}

void EventLoop::RunQueued() {
  // Emptied before the swap: a task posted after the swap signals anew, so the loop does not sleep
  // on it.
  Consume(m_wake);
  std::deque<Task> tasks;
  {
    const MutexLock lock(m_mutex);
    tasks.swap(m_queued);
  }
  for (; !tasks.empty(); tasks.pop_front()) {
    tasks.front()();
    RunDeferred();
  }
}

void EventLoop::RunDeferred() {
  while (!m_deferred.empty()) {
    // Taken out first, because the task may defer more, which this loop also runs, or drop the
    // rest.
    const Task task = std::move(m_deferred.front());
    m_deferred.pop_front();
    task();
  }
}

}  // namespace platform::engine_kit
