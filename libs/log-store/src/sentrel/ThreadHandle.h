#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <variant>

/// Keeps one named background thread alive: runs its body, and asks a policy what to do whenever the body
/// ends.
namespace sentrel {

enum class ThreadStatus : uint8_t { Pending, Up, Aborting, Down };

/// A body that honours commands reads one before each unit of work, and on `Restart` writes `Noop` and
/// returns.
enum class ThreadCommand : uint8_t { Restart, Noop };

struct Retry {
  std::chrono::nanoseconds after{};
};
struct Abort {};
using RetryMethod = std::variant<Retry, Abort>;

/// What the supervised thread and its starter share.
class ThreadContext {
 public:
  /// The body's first step in every run.
  void ReportUp();

  ThreadStatus Status() const;

  std::atomic<ThreadCommand> command = ThreadCommand::Noop;

 private:
  friend class ThreadHandle;

  void SetStatus(ThreadStatus status);
  void wait_for_thread_up(std::unique_lock<std::mutex>& lock);

  mutable std::mutex m_mutex;
  std::condition_variable m_statusChanged;
  ThreadStatus m_status = ThreadStatus::Down;  ///< Guarded by `m_mutex`.
};

class ThreadHandle {
 public:
  using Body = std::function<void(ThreadContext&)>;

  /// Gets what the body threw, or null when it returned. If it throws itself, the body runs again after a
  /// second.
  using Policy = std::function<RetryMethod(const std::exception_ptr& failure)>;

  ThreadHandle(std::string name, Body thread_func, Policy on_exit);

  /// Makes the thread unless there is one, and returns when its body has reported up or the thread is down,
  /// or at once when no thread can be made (the status then stays as it was, and a later start tries again).
  /// The thread is detached: it runs until its policy answers `Abort`, or until the process ends.
  void Start();

  ThreadStatus Status() const { return m_shared->context.Status(); }

 private:
  struct Shared {
    std::string name;
    Body thread_func;
    Policy on_exit;
    ThreadContext context;
  };

  /// A detached thread with a stack of 2 MiB, running `RunLoop`. False when none can be made.
  bool MakeThread();
  static void RunLoop(const std::shared_ptr<Shared>& shared);
  static RetryMethod RunOnce(Shared& shared);

  std::shared_ptr<Shared> m_shared;
};

}  // namespace sentrel
