#pragma once

#include <optional>

namespace HALVORAN_CRASHNOTIFY {

/// The System V message queue through which crash notices pass. It outlives the processes that use it.
/// Opening and sending are safe in a signal handler.
class CrashQueue {
 public:
  /// Opens the queue, creating it for this user alone if it is missing. Nothing when it is another user's.
  static std::optional<CrashQueue> Open();

  /// Leaves a notice with this process's id, unless the queue is full.
  void Send() const;

  /// Waits for a notice. False when the queue has been removed or holds something else.
  bool Receive() const;

  /// Removes the queue and its notices, which ends every `Receive` on it.
  void Remove() const;

 private:
  explicit CrashQueue(int id) : m_id(id) {}

  int m_id;
};

}  // namespace HALVORAN_CRASHNOTIFY
