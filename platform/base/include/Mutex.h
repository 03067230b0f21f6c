#pragma once

#include <condition_variable>
#include <mutex>

// A mutex that Clang's thread-safety analysis can follow. Members say which lock guards them, functions which
// locks they need or must not hold, and the lint step builds with -Wthread-safety, so that a member read
// without its lock fails there. Other compilers see plain std::mutex.

#if defined(__clang__)
#define HALVORAN_THREAD_ATTRIBUTE(x) __attribute__((x))
#else
#define HALVORAN_THREAD_ATTRIBUTE(x)
#endif

#define CAPABILITY(name) HALVORAN_THREAD_ATTRIBUTE(capability(name))
#define SCOPED_CAPABILITY HALVORAN_THREAD_ATTRIBUTE(scoped_lockable)
#define GUARDED_BY(lock) HALVORAN_THREAD_ATTRIBUTE(guarded_by(lock))
#define PT_GUARDED_BY(lock) HALVORAN_THREAD_ATTRIBUTE(pt_guarded_by(lock))
#define ACQUIRED_BEFORE(...) HALVORAN_THREAD_ATTRIBUTE(acquired_before(__VA_ARGS__))
#define REQUIRES(...) HALVORAN_THREAD_ATTRIBUTE(requires_capability(__VA_ARGS__))
#define EXCLUDES(...) HALVORAN_THREAD_ATTRIBUTE(locks_excluded(__VA_ARGS__))
#define ACQUIRES(...) HALVORAN_THREAD_ATTRIBUTE(acquire_capability(__VA_ARGS__))
#define RELEASES(...) HALVORAN_THREAD_ATTRIBUTE(release_capability(__VA_ARGS__))
#define TRY_ACQUIRES(...) HALVORAN_THREAD_ATTRIBUTE(try_acquire_capability(__VA_ARGS__))
#define NO_THREAD_SAFETY_ANALYSIS HALVORAN_THREAD_ATTRIBUTE(no_thread_safety_analysis)

namespace platform {

class CAPABILITY("mutex") Mutex {
 public:
  void lock() ACQUIRES() { m_mutex.lock(); }
  void unlock() RELEASES() { m_mutex.unlock(); }
  bool try_lock() TRY_ACQUIRES(true) { return m_mutex.try_lock(); }

 private:
  friend class MutexLock;
  std::mutex m_mutex;
};

/// Holds a `Mutex` for its scope; `Wait` lets a condition variable release it meanwhile.
class SCOPED_CAPABILITY MutexLock {
 public:
  explicit MutexLock(Mutex& mutex) ACQUIRES(mutex) : m_lock(mutex.m_mutex) {}
  ~MutexLock() RELEASES() = default;
  MutexLock(const MutexLock&) = delete;
  MutexLock& operator=(const MutexLock&) = delete;

  /// Releases the lock early, for a call that must not be made under it.
  void Unlock() RELEASES() { m_lock.unlock(); }
  /// Takes it again after `Unlock`.
  void Lock() ACQUIRES() { m_lock.lock(); }

  /// Waits on `condition` until `ready()`, which runs with the lock held.
  template <typename Ready>
  void Wait(std::condition_variable& condition, Ready ready) {
    condition.wait(m_lock, ready);
  }

  /// As `Wait`, for at most `timeout`; false when it ran out before `ready()`.
  template <typename Duration, typename Ready>
  bool WaitFor(std::condition_variable& condition, Duration timeout, Ready ready) {
    return condition.wait_for(m_lock, timeout, ready);
  }

 private:
  std::unique_lock<std::mutex> m_lock;
};

}  // namespace platform
