#pragma once

#include <algorithm>
#include <condition_variable>
#include <thread>
#include <utility>
#include <vector>

#include "platform/base/include/Mutex.h"

namespace platform {

/// Observers that others own, in the order in which they were added. Any thread may call any operation, an
/// observer that is being notified included. A removed observer is not called again, and removal from another
/// thread waits for a running notification, so the observer may be destroyed right after it.
///
/// No lock is held while an observer is called: it may take locks of its own that another thread holds while
/// it adds an observer, and notifications on several threads run side by side.
template <typename Observer>
class ObserverList {
 public:
  void Add(Observer* observer) EXCLUDES(m_mutex) {
    const MutexLock lock(m_mutex);
    m_observers.push_back(observer);
  }

  /// Removes every entry of `observer` and answers how many there were.
  size_t Remove(Observer* observer) EXCLUDES(m_mutex) {
    MutexLock lock(m_mutex);
    const size_t removed = std::erase(m_observers, observer);
    AwaitCalls(lock, observer);
    return removed;
  }

  void Clear() EXCLUDES(m_mutex) { Replace(nullptr); }

  /// Leaves `observer` alone in the list, or none when it is null, and answers the observers that were in it.
  std::vector<Observer*> Replace(Observer* observer) EXCLUDES(m_mutex) {
    MutexLock lock(m_mutex);
    std::vector<Observer*> previous = std::exchange(m_observers, {});
    if (observer) m_observers.push_back(observer);
    for (Observer* removed : previous) {
      if (removed != observer) AwaitCalls(lock, removed);
    }
    return previous;
  }

  /// Calls `notify` with each observer that is in the list when this begins and still in it when its turn
  /// comes. Observers added meanwhile wait for the next notification.
  void ForEach(auto&& notify) EXCLUDES(m_mutex) {
    MutexLock lock(m_mutex);
    const std::vector<Observer*> observers = m_observers;
    for (Observer* observer : observers) {
      if (std::ranges::count(m_observers, observer) == 0) continue;
      const Call call{observer, std::this_thread::get_id()};
      m_calls.push_back(call);
      lock.Unlock();
      notify(*observer);
      lock.Lock();
      m_calls.erase(std::ranges::find(m_calls, call));
      m_callEnded.notify_all();
    }
  }

 private:
  struct Call {
    Observer* observer;
    std::thread::id thread;
    bool operator==(const Call&) const = default;
  };

  /// Waits until no other thread is calling `observer`. A call on this thread is the caller's own, which
  /// goes on once it returns.
  void AwaitCalls(MutexLock& lock, Observer* observer) REQUIRES(m_mutex) {
    const auto elsewhere = [observer, self = std::this_thread::get_id()](const Call& call) {
      return call.observer == observer && call.thread != self;
    };
    lock.Wait(m_callEnded, [&]() REQUIRES(m_mutex) { return std::ranges::none_of(m_calls, elsewhere); });
  }

  Mutex m_mutex;
  std::vector<Observer*> m_observers GUARDED_BY(m_mutex);
  /// The calls under way, one entry each.
  std::vector<Call> m_calls GUARDED_BY(m_mutex);
  std::condition_variable m_callEnded;
};

}  // namespace platform
