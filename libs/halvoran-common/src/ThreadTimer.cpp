#include "libs/halvoran-common/src/ThreadTimer.h"

#include <algorithm>

#include "platform/base/include/ThreadName.h"

namespace HALVORAN_COMMON {
namespace {

using std::chrono::milliseconds;

constexpr milliseconds kDefaultTick{500};
constexpr int kLastId = 999997;

}  // namespace

void ThreadTimer::startThread(int tickMs, Hook onStart, Hook onStop) {
  const std::scoped_lock lifeLock(m_lifeMutex);
  if (m_thread.joinable()) return;

  const milliseconds interval = tickMs < 1 ? kDefaultTick : milliseconds(tickMs);
  const std::scoped_lock lock(m_mutex);
  m_thread = std::thread([this, interval, onStart = std::move(onStart), onStop = std::move(onStop)] {
    platform::SetThreadName("thread-timer");
    if (onStart) onStart();
    threadProc(interval);
    if (onStop) onStop();
  });
  m_workerId = m_thread.get_id();
  m_running = true;
}

void ThreadTimer::stopThread() {
  const std::scoped_lock lifeLock(m_lifeMutex);
  if (!m_thread.joinable()) return;
  {
    const std::scoped_lock lock(m_mutex);
    m_running = false;
  }
  m_changed.notify_all();
  m_thread.join();
}

int ThreadTimer::startTimer(int firstDelayMs, int periodMs, Callback callback, void* argument) {
  if (periodMs < 1 || firstDelayMs < 0 || !callback) return -1;
  const std::scoped_lock lock(m_mutex);
  if (!m_running || m_nextId > kLastId) return -1;
  m_timers.push_back({.due = Clock::now() + milliseconds(firstDelayMs > 0 ? firstDelayMs : periodMs),
                      .period = milliseconds(periodMs),
                      .id = m_nextId,
                      .callback = std::move(callback),
                      .argument = argument});
  m_changed.notify_all();
  return m_nextId++;
}

void ThreadTimer::stopTimer(int id) {
  std::unique_lock lock(m_mutex);
  const auto timer = std::ranges::find(m_timers, id, &TimerNode::id);
  if (timer == m_timers.end()) return;
  timer->removed = true;
  m_changed.notify_all();
  if (std::this_thread::get_id() != m_workerId) m_changed.wait(lock, [&] { return m_dispatchingId != id; });
}

void ThreadTimer::threadProc(milliseconds interval) {
  std::unique_lock lock(m_mutex);
  while (m_running) {
    const Clock::time_point now = Clock::now();
    tick(now, lock);
    m_changed.wait_until(lock, now + interval, [this] { return !m_running; });

    // Ticks with nothing to do are slept through, or a slow timer would wake an idle process all the time.
    while (m_running && std::ranges::none_of(m_timers, &TimerNode::removed)) {
      if (m_timers.empty()) {
        m_changed.wait(lock);
        continue;
      }
      const Clock::time_point due = std::ranges::min_element(m_timers, {}, &TimerNode::due)->due;
      if (m_changed.wait_until(lock, due) == std::cv_status::timeout) break;
    }
  }
  m_timers.clear();
}

void ThreadTimer::tick(Clock::time_point now, std::unique_lock<std::mutex>& lock) {
  std::erase_if(m_timers, [](const TimerNode& timer) { return timer.removed; });
  for (TimerNode& timer : m_timers) {
    if (timer.removed || timer.due > now) continue;
    m_dispatchingId = timer.id;
    lock.unlock();
    timer.callback(timer.argument);
    lock.lock();
    m_dispatchingId = -1;
    timer.due = now + timer.period;
    m_changed.notify_all();
  }
}

}  // namespace HALVORAN_COMMON
