#include "platform/desktop/include/MouseMonitor.h"

#include "platform/base/include/Clock.h"
#include "platform/desktop/linux/CallbackList.h"
#include "platform/desktop/linux/EventSource.h"
#include "platform/desktop/linux/MouseRecording.h"

namespace platform::desktop {

/// The one recording that all monitors share, for as long as there is any.
class MouseMonitor::Hub {
 public:
  static std::shared_ptr<Hub> Get() {
    static auto& current = *new std::weak_ptr<Hub>;
    std::shared_ptr<Hub> hub = current.lock();
    if (!hub) current = hub = std::make_shared<Hub>();
    return hub;
  }

  std::shared_ptr<Callback> Add(Callback callback) {
    if (!m_recording) Record();
    return m_callbacks.Add(std::move(callback));
  }

 private:
  static constexpr int64_t kRetryMs = 1000;

  void Record() {
    m_recording = MouseRecording::Start();
    m_nextAttemptMs = MonotonicMs() + kRetryMs;
  }

  void HandlePending() {
    if (!m_recording && MonotonicMs() >= m_nextAttemptMs) Record();
    if (!m_recording) return;

    const auto self = Get();  // a callback may destroy the last monitor
    for (const auto& [action, location] : m_recording->Take()) m_callbacks.Call(action, location);
    if (!m_recording->IsAlive()) m_recording.reset();
  }

  std::unique_ptr<MouseRecording> m_recording;
  int64_t m_nextAttemptMs = 0;
  CallbackList<MouseAction, Point> m_callbacks;
  EventSource m_source{[this] { HandlePending(); }};
};

MouseMonitor::MouseMonitor(Callback callback)
    : m_hub(Hub::Get()), m_callback(m_hub->Add(std::move(callback))) {}

}  // namespace platform::desktop
