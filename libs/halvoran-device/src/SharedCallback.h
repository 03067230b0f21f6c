#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>

namespace HALVORAN_DEVICE {

/// A `std::function` that one thread may replace while others call it. No lock is held during a call, so
/// calls on several threads run side by side and a callback may wait for whatever it likes.
template <typename Function>
class SharedCallback {
 public:
  using Result = typename Function::result_type;

  /// Waits for the calls of the replaced function that are under way on other threads. Called from within
  /// a call, it does not wait for that call, which goes on with the function that it began with.
  void set(const Function& function) {
    auto replacement = function ? std::make_shared<Slot>(function) : nullptr;
    std::unique_lock lock(m_mutex);
    m_slot.swap(replacement);
    if (replacement) {
      const size_t own = OwnCalls(replacement.get());
      ++m_waiters;
      m_idle.wait(lock, [&] { return replacement->calls == own; });
      --m_waiters;
    }
    lock.unlock();
    replacement.reset();  // the old function, which may hold what its owner is about to destroy
  }

  /// The function's answer, or `otherwise()` when none is set.
  Result callOr(const auto& otherwise, const auto&... arguments) const {
    std::shared_ptr<Slot> slot;
    {
      const std::scoped_lock lock(m_mutex);
      if (!m_slot) return otherwise();
      slot = m_slot;  // a copy, since the function may replace itself
      ++slot->calls;
    }
    const CallGuard guard(*this, std::move(slot));
    return guard.slot->function(arguments...);
  }

  void call(const auto&... arguments) const {
    callOr([] {}, arguments...);
  }

 private:
  struct Slot {
    explicit Slot(const Function& function) : function(function) {}
    const Function function;
    size_t calls = 0;  ///< Under way, on any thread. Guarded by `m_mutex`.
  };

  /// Counts a call from its start to its end, and notes it on the calling thread. A call lets go of its
  /// copy of the function under the lock, so that a `set` that has waited for it holds the last copy.
  struct CallGuard {
    CallGuard(const SharedCallback& callback, std::shared_ptr<Slot> slot)
        : callback(callback), slot(std::move(slot)), outer(t_inner) {
      t_inner = this;
    }
    ~CallGuard() {
      t_inner = outer;
      std::shared_ptr<Slot> last;  // let go of after the lock, in case its captures need it
      const std::scoped_lock lock(callback.m_mutex);
      --slot->calls;
      if (slot.use_count() == 1) last = std::move(slot);
      slot.reset();
      if (callback.m_waiters > 0) callback.m_idle.notify_all();
    }
    CallGuard(const CallGuard&) = delete;
    CallGuard& operator=(const CallGuard&) = delete;

    const SharedCallback& callback;
    std::shared_ptr<Slot> slot;
    const CallGuard* const outer;
  };

  /// How many calls of `slot` this thread is inside.
  static size_t OwnCalls(const Slot* slot) {
    size_t calls = 0;
    for (const CallGuard* guard = t_inner; guard != nullptr; guard = guard->outer) {
      calls += guard->slot.get() == slot ? 1 : 0;
    }
    return calls;
  }

  /// The innermost call of a callback of this type that this thread is inside.
  static inline constinit thread_local const CallGuard* t_inner = nullptr;

  mutable std::mutex m_mutex;  ///< Guards the next two and the slots' counts.
  std::shared_ptr<Slot> m_slot;
  size_t m_waiters = 0;
  mutable std::condition_variable m_idle;
};

}  // namespace HALVORAN_DEVICE
