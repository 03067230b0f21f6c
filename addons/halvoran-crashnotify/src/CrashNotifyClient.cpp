#include "addons/halvoran-crashnotify/src/CrashNotifyClient.h"

#include "platform/base/include/ThreadName.h"
#include "platform/main-queue/include/MainQueue.h"

namespace HALVORAN_CRASHNOTIFY {

void CrashNotifyClient::installClientCrashNotify(std::function<void(bool)> callback) {
  platform::main_queue::RequireMainThread();
  if (m_queue) m_queue->Remove();
  if (m_thread.joinable()) m_thread.join();

  m_queue = CrashQueue::Open();
  if (!m_queue) return;
  m_thread = std::thread([queue = *m_queue, callback = std::move(callback)] {
    platform::SetThreadName("crash-notify");
    while (queue.Receive()) callback(true);
  });
}

}  // namespace HALVORAN_CRASHNOTIFY
