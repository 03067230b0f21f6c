#include "addons/halvoran-crashnotify/src/CrashNotifyClient.h"

#include <pthread.h>

#include "addons/halvoran-crashnotify/src/CrashQueue.h"
#include "platform/base/include/ThreadName.h"
#include "platform/main-queue/include/MainQueue.h"

namespace HALVORAN_CRASHNOTIFY {

void CrashNotifyClient::installClientCrashNotify(std::function<void(bool)> callback) {
  platform::main_queue::RequireMainThread();
  const bool restarted = m_thread.joinable();
  if (restarted) {
    // Only the wait can be cancelled, so the thread ends there and never halfway through a notice.
    pthread_cancel(m_thread.native_handle());
    m_thread.join();
  }

  CrashQueue::Prepare();
  const std::optional<CrashQueue> queue = CrashQueue::Open();
  if (!queue) return;
  if (restarted) queue->Drain();
  m_thread = std::thread([queue = *queue, callback = std::move(callback)] {
    pthread_setcancelstate(PTHREAD_CANCEL_DISABLE, nullptr);
    platform::SetThreadName("crash-notify");
    while (queue.Receive()) callback(true);
  });
}

}  // namespace HALVORAN_CRASHNOTIFY
