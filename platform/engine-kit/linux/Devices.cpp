#include "platform/engine-kit/linux/Devices.h"

#include <chrono>
#include <utility>

#include "platform/base/include/ThreadName.h"

namespace platform::engine_kit {
namespace {

constexpr std::chrono::seconds kRecheckPeriod{1};

}  // namespace

Devices::Devices(Client& client)
    : m_client(client),
      m_audio(std::bind_front(&Client::OnMicrophoneBlock, &client),
              std::bind_front(&Client::FillSpeaker, &client), [this] { Wake(); }),
      m_cameras(std::bind_front(&Client::OnCameraFrame, &client), [this] { Wake(); }),
      m_thread([this](const std::stop_token& stop) { Run(stop); }) {}

void Devices::SetNeeds(const DeviceNeeds& needs) {
  std::unique_lock lock(m_mutex);
  const bool changed = std::exchange(m_needs, needs) != needs;
  lock.unlock();
  if (changed) Wake();
}

void Devices::Stop() {
  m_thread.request_stop();
  if (m_thread.joinable()) m_thread.join();
}

void Devices::Wake() {
  const std::scoped_lock lock(m_mutex);
  m_woken = true;
  m_wake.notify_one();
}

void Devices::Run(const std::stop_token& stop) {
  SetThreadName("kit-devices");
  DeviceState state;
  while (true) {
    std::unique_lock lock(m_mutex);
    const auto woken = [this] { return std::exchange(m_woken, false); };
    if (state.needs == DeviceNeeds{}) {
      m_wake.wait(lock, stop, woken);
    } else {
      m_wake.wait_for(lock, stop, kRecheckPeriod, woken);
    }
    const DeviceNeeds needs = m_needs;
    lock.unlock();
    if (stop.stop_requested()) break;

    const DeviceState before = std::exchange(state, Meet(needs));
    if (state != before) m_client.OnDevicesChanged(state);
  }
  Meet({});
}

DeviceState Devices::Meet(const DeviceNeeds& needs) {
  DeviceState state{needs};
  state.speaker = IsRunning(m_audio.Play(needs.speaker), kVireoSpeakerFailed);
  state.microphone = IsRunning(m_audio.Record(needs.microphone), kVireoMicrophoneFailed);
  state.camera = IsRunning(m_cameras.Capture(needs.camera), kVireoCameraFailed);
  return state;
}

bool Devices::IsRunning(int result, VireoWarning warning) {
  if (result != kVireoFailed) {
    m_failing.erase(warning);
  } else if (m_failing.insert(warning).second) {
    m_client.OnDeviceFailed(warning);
  }
  return result == kVireoOk;
}

}  // namespace platform::engine_kit
