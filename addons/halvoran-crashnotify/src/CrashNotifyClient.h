#pragma once

#include <functional>
#include <optional>
#include <thread>

#include "addons/halvoran-crashnotify/src/CrashQueue.h"

namespace HALVORAN_CRASHNOTIFY {

/// The side that hears of crashes. JavaScript thread only.
class CrashNotifyClient {
 public:
  /// Calls `callback` with true, on a thread of its own, for each notice. A receiver that was started before
  /// is stopped first, and the notices that it had not yet taken are lost.
  void installClientCrashNotify(std::function<void(bool)> callback);

 private:
  std::optional<CrashQueue>
      m_queue;  ///< The one that the thread waits on, even if the working directory changes.
  std::thread m_thread;
};

}  // namespace HALVORAN_CRASHNOTIFY
