#pragma once

#include <atomic>
#include <optional>

namespace HALVORAN_CRASHNOTIFY {

/// The System V message queue through which crash notices pass. It outlives the processes that use it, and
/// every process of the user shares it.
///
/// Its key comes from a random secret that the user's processes keep in a file of the user's alone, so that
/// no other user can tell it beforehand. Once the queue exists its key is no secret: the system lists every
/// queue with its key to every user. The queue is made for this user alone, so knowing the key gives nobody
/// else a way in; and another user who takes a key first, once the queue has gone, having seen it or by
/// chance, only makes the user's processes renew the secret and move to a queue under a fresh key. Opening
/// and sending are safe in a signal handler.
class CrashQueue {
 public:
  /// Finds the folder of the secret, once per process. JavaScript thread only, before any `Open`.
  static void Prepare();

  /// Opens this user's queue, creating it for this user alone if it is missing. A secret whose queue turns
  /// out to be another user's is renewed. Nothing when no queue could be had: standard error says why, once.
  static std::optional<CrashQueue> Open();

  /// Leaves a notice with this process's id, unless the queue is full.
  void Send() const;

  /// Waits for a notice, and drops whatever else arrives meanwhile. False when the queue has been removed, or
  /// when `stop` is set and a signal has interrupted the wait; other signals change nothing.
  bool Receive(const std::atomic<bool>& stop) const;

  /// Drops the notices that are waiting.
  void Drain() const;

 private:
  explicit CrashQueue(int id) : m_id(id) {}

  int m_id;
};

}  // namespace HALVORAN_CRASHNOTIFY
