#include "addons/halvoran-crashnotify/src/CrashNotifyClient.h"

#include <pthread.h>

#include <chrono>
#include <csignal>

#include "addons/halvoran-crashnotify/src/CrashQueue.h"
#include "platform/base/include/ThreadName.h"
#include "platform/main-queue/include/MainQueue.h"

namespace HALVORAN_CRASHNOTIFY {
namespace {

/// Interrupts the receive thread's wait. A spare real-time signal, which nothing else in a client uses.
int WakeSignal() { return SIGRTMAX - 3; }

void InstallWakeHandler() {
  struct sigaction action {};
  action.sa_handler = [](int) {};
  sigemptyset(&action.sa_mask);
  sigaction(WakeSignal(), &action, nullptr);
}

}  // namespace

void CrashNotifyClient::installClientCrashNotify(std::function<void(bool)> callback) {
  platform::main_queue::RequireMainThread();
  const bool restarted = m_thread.joinable();
  if (restarted) stopReceiver();

  CrashQueue::Prepare();
  const std::optional<CrashQueue> queue = CrashQueue::Open();
  if (!queue) return;
  if (restarted) queue->Drain();
  InstallWakeHandler();
  m_stopping = false;
  m_ended = false;
  m_thread = std::thread([this, queue = *queue, callback = std::move(callback)] {
    platform::SetThreadName("crash-notify");
    while (queue.Receive(m_stopping)) callback(true);
    m_ended = true;
  });
}

void CrashNotifyClient::stopReceiver() {
  m_stopping = true;
  // A signal that comes just before the wait begins wakes nothing, so it is sent until the thread has gone.
  while (!m_ended) {
    pthread_kill(m_thread.native_handle(), WakeSignal());
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  m_thread.join();
}

}  // namespace HALVORAN_CRASHNOTIFY
