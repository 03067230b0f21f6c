/*
 * Follows the sound server by taking a whole new snapshot whenever something may have changed, and
 * hands the old and the new one to the listener. The subscription callback sets only m_changed;
 * Run waits for that flag, or retries at intervals while m_subscribed is false. The constructor
 * uses the connection before the thread starts, and the thread alone uses it afterwards, so the
 * flags need no lock.
 */
#include "platform/audio/linux/DeviceMonitor.h"

#include <pulse/subscribe.h>

#include <utility>

#include "platform/base/include/ThreadName.h"

namespace HALVORAN_AUDIO {

// The thread is the last member: it starts when the others are ready, and is joined before they
// are destroyed.
DeviceMonitor::DeviceMonitor(Listener listener)
    : m_listener(std::move(listener)),
      m_snapshot(TakeSnapshot({}, PulseConnection::Budget())),
      m_thread([this](const std::stop_token& stop) { Run(stop); }) {}

DeviceSnapshot DeviceMonitor::TakeSnapshot(const std::stop_token& stop, std::chrono::milliseconds timeout) {
  if (!m_subscribed && m_connection.Connect(stop, timeout)) {
    // NOLINTNEXTLINE(clang-analyzer-optin.core.EnumCastOutOfRange): the enumerators are bits to be combined
    constexpr auto kEvents = static_cast<pa_subscription_mask_t>(
        PA_SUBSCRIPTION_MASK_SINK | PA_SUBSCRIPTION_MASK_SOURCE | PA_SUBSCRIPTION_MASK_SERVER);
    const auto onEvent = [](pa_context*, pa_subscription_event_type_t, uint32_t, void* changed) {
      *static_cast<bool*>(changed) = true;
    };
    pa_context_set_subscribe_callback(m_connection.Context(), onEvent, &m_changed);
    // Subscribing comes before reading, so a change made during the reading is still announced.
    m_subscribed = m_connection.Await(pa_context_subscribe(m_connection.Context(), kEvents, nullptr, nullptr),
                                      stop, timeout);
  }
  // Cleared before the reading, which runs the event loop: an event that arrives meanwhile sets it
  // again, and Run then takes another snapshot.
  m_changed = false;
  auto snapshot =
      m_subscribed && m_connection.IsConnected() ? ReadDevices(m_connection, stop, timeout) : std::nullopt;
  // A failed reading also gives up the subscription, so the next call connects and subscribes
  // anew.
  m_subscribed = snapshot.has_value();
  return std::move(snapshot).value_or(DeviceSnapshot{});
}

void DeviceMonitor::Run(const std::stop_token& stop) {
  platform::SetThreadName("audio-devices");
  while (true) {
    if (m_subscribed) {
      m_connection.RunUntil([this] { return m_changed || !m_connection.IsConnected(); }, std::nullopt, stop);
    } else {
      m_connection.RunUntil([] { return false; }, PulseConnection::kRetryInterval, stop);
    }
    if (stop.stop_requested()) return;
    DeviceSnapshot current = TakeSnapshot(stop, PulseConnection::kAnswerTimeout);
    if (stop.stop_requested()) return;  // A snapshot that was cut short is empty, which is not news.
    const DeviceSnapshot previous = std::exchange(m_snapshot, std::move(current));
    m_listener(previous, m_snapshot);
  }
}

}  // namespace HALVORAN_AUDIO
