#pragma once

#include <chrono>
#include <functional>
#include <memory>

/// Work for the main thread, which runs the host's event loop and its JavaScript.
/// Each deliverable has a queue of its own. Neither the queue nor a timer keeps the loop alive.
namespace platform::main_queue {

using Task = std::function<void()>;

/// Makes the calling thread the main thread; calling it again does nothing. The binding runtime does this
/// for an addon. A shared library does it in the entry point that its host calls first.
void Attach();

bool IsMainThread();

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
