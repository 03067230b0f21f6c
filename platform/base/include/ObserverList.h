#pragma once

#include <algorithm>
#include <mutex>
#include <vector>

namespace platform {

/// Observers that others own, in the order in which they were added. Any thread may call any operation, an
/// observer that is being notified included. A removed observer is not called again, and removal from another
/// thread waits for a running notification, so the observer may be destroyed right after it.
template <typename Observer>
class ObserverList {
 public:
  void Add(Observer* observer) {
    const std::scoped_lock lock(m_mutex);
    m_observers.push_back(observer);
  }

  /// Removes every entry of `observer` and answers how many there were.
  size_t Remove(Observer* observer) {
    const std::scoped_lock lock(m_mutex);
    return std::erase(m_observers, observer);
  }

  void Clear() {
    const std::scoped_lock lock(m_mutex);
    m_observers.clear();
  }

  void ForEach(auto&& notify) {
    const std::scoped_lock lock(m_mutex);
    for (Observer* observer : std::vector(m_observers)) {
      if (std::ranges::count(m_observers, observer) > 0) notify(*observer);
    }
  }

 private:
  std::recursive_mutex m_mutex;
  std::vector<Observer*> m_observers;
};

}  // namespace platform
