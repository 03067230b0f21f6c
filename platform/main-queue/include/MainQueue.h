#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <source_location>

/// Work for the main thread, which runs the host's event loop and its JavaScript.
/// Each deliverable has a queue of its own. Neither the queue nor a timer keeps the loop alive.
namespace platform::main_queue {

using Task = std::function<void()>;

/// Makes the calling thread the main thread; calling it again does nothing. The binding runtime does this
/// for an addon. A shared library does it in the entry point that its host calls first.
void Attach();

bool IsMainThread();

/// Whether `RequireMainThread` checks: in a debug or a sanitizer build, not in an optimised one.
#if !defined(__OPTIMIZE__) || defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr bool kChecksMainThread = true;
#else
inline constexpr bool kChecksMainThread = false;
#endif

namespace detail {
/// Aborts with a line on stderr that names `caller` and the calling thread, unless this is the main thread or
/// no thread has attached yet.
void CheckMainThread(const std::source_location& caller);
}  // namespace detail

/// Opens a function that is for the JavaScript thread only. Until a thread has attached every thread passes,
/// so that a test without a host can drive a class on a thread of its own. Where `kChecksMainThread` is
/// false, nothing.
inline void RequireMainThread(const std::source_location& caller = std::source_location::current()) {
  if constexpr (kChecksMainThread) detail::CheckMainThread(caller);
}

/// Queues `task` behind the earlier ones. Any thread, also before `Attach`.
void Post(Task task);

/// Runs a task on the main thread, once or repeatedly. Made, used and destroyed on the main thread, which
/// includes from within its own task.
class Timer {
 public:
  Timer();
  ~Timer();
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

  /// Both replace what was scheduled before.
  void StartOnce(std::chrono::milliseconds delay, Task task);
  void StartRepeating(std::chrono::milliseconds period, Task task);

  void Stop();
  bool IsRunning() const;

 private:
  struct Handle;
  std::unique_ptr<Handle> m_handle;
};

}  // namespace platform::main_queue
