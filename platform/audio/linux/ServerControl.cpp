/*
 * Puts one question at a time to the sound server under m_mutex, and keeps what it needs to answer
 * without it: the last device list and the time of the last slowness. Questions share one path:
 * IsReachable connects or looks at the probe, AnswerTimeout sets the wait, and NoteAnswer or
 * NoteFailure records the outcome. A question that times out leaves a probe behind, and while that
 * runs IsReachable turns callers away without waiting. SetDefault is built from the other calls
 * and takes the lock afresh for each.
 */
#include "platform/audio/linux/ServerControl.h"

#include <pulse/error.h>
#include <pulse/introspect.h>

#include <thread>

namespace HALVORAN_AUDIO {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

ServerControl::~ServerControl() {
  const platform::MutexLock lock(m_mutex);
  // The members go after this body, so the operation is released while m_connection still exists.
  DropProbe();
}

bool ServerControl::IsReachable() {
  if (m_probe) {
    m_connection.CatchUp();
    const pa_operation_state_t state = pa_operation_get_state(m_probe);
    if (state == PA_OPERATION_RUNNING && m_connection.IsConnected()) return false;
    if (state == PA_OPERATION_DONE) PulseConnection::NoteAnswer();
    // It has answered, or the connection has gone with the server; either way it is asked again.
    DropProbe();
  }
  if (m_connection.Connect({}, PulseConnection::Budget())) return true;
  m_slowSince.reset();  // What a server that has gone told is no longer so.
  return false;
}

void ServerControl::NoteFailure() {
  // Only a time-out on a standing connection leaves a probe; after a refusal or a lost connection
  // the next call simply tries again. A probe already under way is kept, since overwriting m_probe
  // would lose its reference.
  if (m_probe || !m_connection.TimedOut() || !m_connection.IsConnected()) return;
  if (m_slowSince) m_slowSince = Clock::now();
  // The answer's content is ignored: IsReachable looks only at the state of the operation.
  m_probe = pa_context_get_server_info(
      m_connection.Context(), [](pa_context*, const pa_server_info*, void*) {}, nullptr);
}

std::chrono::milliseconds ServerControl::AnswerTimeout() const {
  return PulseConnection::Budget(m_slowSince ? kPromptAnswer : PulseConnection::kAnswerTimeout);
}

void ServerControl::NoteAnswer(Clock::duration elapsed) {
  const auto now = Clock::now();
  // The bar drops once the server is slow. An answer after 600 ms leaves a prompt server prompt,
  // but restarts the ten seconds for a slow one. Slow at 0 s, a prompt answer at 4 s changes
  // nothing and one at 11 s clears the mark.
  if (elapsed > (m_slowSince ? kPromptAnswer : kSlowAnswer)) {
    m_slowSince = now;
  } else if (m_slowSince && now - *m_slowSince >= kProbation) {
    m_slowSince.reset();
  }
}

DeviceSnapshot ServerControl::Known() const { return m_slowSince ? m_known : DeviceSnapshot{}; }

void ServerControl::DropProbe() {
  if (!m_probe) return;
  pa_operation_cancel(m_probe);
  pa_operation_unref(m_probe);
  m_probe = nullptr;
}

std::optional<DeviceSnapshot> ServerControl::Devices() {
  const platform::MutexLock lock(m_mutex);
  // An unreachable server gives a list, perhaps an empty one; the empty optional is kept for a
  // question that was put and failed.
  if (!IsReachable()) return Known();
  const auto start = Clock::now();
  auto snapshot = ReadDevices(m_connection, {}, AnswerTimeout());
  if (!snapshot) {
    NoteFailure();
    return m_slowSince ? std::optional(m_known) : std::nullopt;
  }
  NoteAnswer(Clock::now() - start);
  m_known = *snapshot;
  return snapshot;
}

bool ServerControl::IsSlow() {
  const platform::MutexLock lock(m_mutex);
  return m_slowSince.has_value();
}

std::optional<AuthorizationStatus> ServerControl::Authorization() {
  const platform::MutexLock lock(m_mutex);
  // A slow server has answered this user before, so it counts as admitting them even while a probe
  // keeps it out of reach.
  if (IsReachable() || m_slowSince) return AuthorizationStatus::kAuthorized;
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
  const auto start = Clock::now();
  if (!m_connection.Await(command(m_connection.Context(), arguments..., onAnswer, &succeeded), {},
                          AnswerTimeout())) {
    NoteFailure();
    return false;
  }
  NoteAnswer(Clock::now() - start);
  return succeeded;
}

bool ServerControl::SetDefault(const Device& device) {
  const auto command =
      device.direction == Direction::kRecording ? pa_context_set_default_source : pa_context_set_default_sink;
  if (!Run(command, device.serverName.c_str())) return false;

  // PipeWire answers before its session manager has made the change, and the next query has to see it. A
  // slow server is not waited for.
  const auto deadline = Clock::now() + 1s;
  // Run has released the mutex and Devices takes it anew, so other threads get their turn between
  // polls. Running out of time is still success, because the server accepted the command.
  while (Clock::now() < deadline) {
    const auto snapshot = Devices();
    if (!snapshot || IsSlow() || (*snapshot)[device.direction].defaultServerName == device.serverName) break;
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
  // IsReachable leaves m_probe set only while a silent server is still connected, which tells
  // silence from absence.
  if (!IsReachable()) return m_probe ? "the sound server does not answer" : "no sound server";
  uint32_t module = PA_INVALID_INDEX;
  const auto onAnswer = [](pa_context*, uint32_t index, void* result) {
    *static_cast<uint32_t*>(result) = index;
  };
  pa_context* context = m_connection.Context();
  const auto start = Clock::now();
  if (!m_connection.Await(pa_context_load_module(context, name.c_str(), arguments.c_str(), onAnswer, &module),
                          {}, AnswerTimeout())) {
    NoteFailure();
    return "the sound server does not answer";
  }
  NoteAnswer(Clock::now() - start);
  // The error belongs to the context's latest failure, so it is read before the lock lets another
  // question in.
  if (module == PA_INVALID_INDEX) return pa_strerror(pa_context_errno(context));
  return std::nullopt;
}

}  // namespace HALVORAN_AUDIO
