#pragma once

#include <optional>

namespace HALVORAN_CRASHNOTIFY {

/// The System V message queue through which crash notices pass. It outlives the processes that use it.
/// Opening and sending are safe in a signal handler.
class CrashQueue {
 public:
  /// Opens this user's queue, creating it for this user alone if it is missing. Nothing when every key
  /// that this user may use holds another user's queue.
  static std::optional<CrashQueue> Open();

  /// Leaves a notice with this process's id, unless the queue is full.
  void Send() const;

  /// Waits for a notice, and drops whatever else arrives meanwhile. False when the queue has been removed.
  bool Receive() const;

  /// Removes the queue and its notices, which ends every `Receive` on it.
  void Remove() const;

 private:
  explicit CrashQueue(int id) : m_id(id) {}

  int m_id;
};

}  // namespace HALVORAN_CRASHNOTIFY
