#pragma once

#include <functional>
#include <memory>
#include <mutex>

namespace HALVORAN_DEVICE {

/// A `std::function` that one thread may replace while another calls it.
template <typename Function>
class SharedCallback {
 public:
  using Result = typename Function::result_type;

  /// Waits for a call that is under way on another thread.
  void set(const Function& function) {
    auto replacement = function ? std::make_shared<const Function>(function) : nullptr;
    const std::scoped_lock lock(m_mutex);
    m_function.swap(replacement);
  }

  /// The function's answer, or `otherwise()` when none is set.
  Result callOr(const auto& otherwise, const auto&... arguments) const {
    const std::scoped_lock lock(m_mutex);
    const auto function = m_function;  // a copy, since it may replace itself
    return function ? (*function)(arguments...) : otherwise();
  }

  void call(const auto&... arguments) const {
    callOr([] {}, arguments...);
  }

 private:
  mutable std::recursive_mutex m_mutex;
  std::shared_ptr<const Function> m_function;
};

}  // namespace HALVORAN_DEVICE
