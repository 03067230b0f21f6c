#pragma once

#include <mutex>
#include <tuple>
#include <utility>
#include <vector>

#include "tests/support/WaitFor.h"

namespace support {

/// Collects what callbacks on other threads hand in, for the test's thread to wait for.
template <typename T>
class Inbox {
 public:
  void Add(T item) {
    const std::scoped_lock lock(m_mutex);
    m_items.push_back(std::move(item));
  }

  size_t Size() const {
    const std::scoped_lock lock(m_mutex);
    return m_items.size();
  }

  /// Waits until `count` items have come, or the test's patience has ended, and takes all that there are.
  std::vector<T> Take(size_t count = 0) {
    std::ignore = WaitFor([&] { return Size() >= count; });
    const std::scoped_lock lock(m_mutex);
    return std::exchange(m_items, {});
  }

 private:
  mutable std::mutex m_mutex;
  std::vector<T> m_items;
};

}  // namespace support
