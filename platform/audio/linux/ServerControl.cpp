#include "platform/audio/linux/ServerControl.h"

#include <pulse/error.h>
#include <pulse/introspect.h>

#include <thread>

namespace HALVORAN_AUDIO {

using namespace std::chrono_literals;

ServerControl::~ServerControl() {
  const platform::MutexLock lock(m_mutex);
  DropProbe();
}

bool ServerControl::IsReachable() {
  if (m_probe) {
    m_connection.CatchUp();
    if (pa_operation_get_state(m_probe) == PA_OPERATION_RUNNING && m_connection.IsConnected()) return false;
    // It has answered, or the connection has gone with the server; either way it is asked again.
    DropProbe();
  }
  return m_connection.Connect();
}

void ServerControl::NoteFailure() {
  if (m_probe || !m_connection.TimedOut() || !m_connection.IsConnected()) return;
  m_probe = pa_context_get_server_info(
      m_connection.Context(), [](pa_context*, const pa_server_info*, void*) {}, nullptr);
}

void ServerControl::DropProbe() {
  if (!m_probe) return;
  pa_operation_cancel(m_probe);
  pa_operation_unref(m_probe);
  m_probe = nullptr;
}

std::optional<DeviceSnapshot> ServerControl::Devices() {
  const platform::MutexLock lock(m_mutex);
  if (!IsReachable()) return DeviceSnapshot{};
  auto snapshot = ReadDevices(m_connection);
  if (!snapshot) NoteFailure();
  return snapshot;
}

std::optional<AuthorizationStatus> ServerControl::Authorization() {
  const platform::MutexLock lock(m_mutex);
  if (IsReachable()) return AuthorizationStatus::kAuthorized;
  if (m_connection.WasRefused()) return AuthorizationStatus::kDenied;
  return std::nullopt;
}

template <typename Command, typename... Arguments>
bool ServerControl::Run(Command command, Arguments... arguments) {
  const platform::MutexLock lock(m_mutex);
  bool succeeded = false;
  const auto onAnswer = [](pa_context*, int success, void* result) {
    *static_cast<bool*>(result) = success != 0;
  };
  if (!IsReachable()) return false;
  if (!m_connection.Await(command(m_connection.Context(), arguments..., onAnswer, &succeeded))) {
    NoteFailure();
    return false;
  }
  return succeeded;
}

bool ServerControl::SetDefault(const Device& device) {
  const auto command =
      device.direction == Direction::kRecording ? pa_context_set_default_source : pa_context_set_default_sink;
  if (!Run(command, device.serverName.c_str())) return false;

  // PipeWire answers before its session manager has made the change, and the next query has to see it.
  const auto deadline = std::chrono::steady_clock::now() + 1s;
  while (std::chrono::steady_clock::now() < deadline) {
    const auto snapshot = Devices();
    if (!snapshot || (*snapshot)[device.direction].defaultServerName == device.serverName) break;
    std::this_thread::sleep_for(2ms);
  }
  return true;
}

bool ServerControl::SetVolume(const Device& device, int volume) {
  const pa_cvolume volumes = device.VolumesAt(volume);
  return Run(device.direction == Direction::kRecording ? pa_context_set_source_volume_by_name
                                                       : pa_context_set_sink_volume_by_name,
             device.serverName.c_str(), &volumes);
}

bool ServerControl::SetMute(const Device& device, bool mute) {
  return Run(device.direction == Direction::kRecording ? pa_context_set_source_mute_by_name
                                                       : pa_context_set_sink_mute_by_name,
             device.serverName.c_str(), mute);
}

PluginError ServerControl::LoadModule(const std::string& name, const std::string& arguments) {
  const platform::MutexLock lock(m_mutex);
  if (!IsReachable()) return m_probe ? "the sound server does not answer" : "no sound server";
  uint32_t module = PA_INVALID_INDEX;
  const auto onAnswer = [](pa_context*, uint32_t index, void* result) {
    *static_cast<uint32_t*>(result) = index;
  };
  pa_context* context = m_connection.Context();
  if (!m_connection.Await(
          pa_context_load_module(context, name.c_str(), arguments.c_str(), onAnswer, &module))) {
    NoteFailure();
    return "the sound server does not answer";
  }
  if (module == PA_INVALID_INDEX) return pa_strerror(pa_context_errno(context));
  return std::nullopt;
}

}  // namespace HALVORAN_AUDIO
