#pragma once

#include <utility>

namespace platform {

/// Keeps `observer` bound to `owner` for as long as it lives. Held as the observer's last member, it is
/// destroyed first, so that the observer is unbound, and (as the owners' unbinding waits for it) no call of
/// it is under way on another thread, before anything else of it goes. The owner outlives it.
///
/// `Bind(owner, &observer)` answers what binding gave; `Unbind(owner, &observer)` undoes it.
template <typename Owner, typename Observer, auto Bind, auto Unbind>
class Binding {
 public:
  Binding(Owner& owner, Observer& observer)
      : m_owner(owner), m_observer(observer), m_result(Bind(owner, &observer)) {}
  ~Binding() { Unbind(m_owner, &m_observer); }
  Binding(const Binding&) = delete;
  Binding& operator=(const Binding&) = delete;

  /// What binding gave.
  auto Result() const { return m_result; }

 private:
  Owner& m_owner;
  Observer& m_observer;
  const decltype(Bind(std::declval<Owner&>(), std::declval<Observer*>())) m_result;
};

}  // namespace platform
