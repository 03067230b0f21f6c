#pragma once

#include <atomic>
#include <functional>
#include <thread>

namespace HALVORAN_CRASHNOTIFY {

/// The side that hears of crashes. JavaScript thread only.
class CrashNotifyClient {
 public:
  /// Calls `callback` with true, on a thread of its own, for each notice. A receiver that this process
  /// started before is stopped first, and the notices that wait then are dropped; the queue itself stays, for
  /// the receivers of the user's other processes.
  void installClientCrashNotify(std::function<void(bool)> callback);

 private:
  /// Ends the receive thread, which a signal wakes from its wait.
  void stopReceiver();

  std::thread m_thread;
  std::atomic<bool> m_stopping = false;  ///< Read by the receive thread.
  std::atomic<bool> m_ended = false;     ///< Set by the receive thread.
};

}  // namespace HALVORAN_CRASHNOTIFY
