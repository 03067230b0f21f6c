#pragma once

#include <optional>
#include <string>

#include "platform/audio/include/AudioPlugin.h"
#include "platform/audio/linux/DeviceSnapshot.h"
#include "platform/audio/linux/PulseConnection.h"
#include "platform/base/include/Mutex.h"

namespace HALVORAN_AUDIO {

/// Questions and commands for the sound server, each answered before it returns. Any thread may call.
/// It connects on first use and again whenever the server has been away.
///
/// A server that lets a question run out of time counts as away, so that it costs one time-out and not one
/// for each call: until it answers a question left with it, every call answers at once, as without a server.
/// The time-out is spent once for the whole process: a server that another connection has found silent is
/// given no time at all.
///
/// A server that answers, but slowly, costs one slow answer in the same way. It is then asked with a short
/// wait until it has answered promptly for a while; a question that outlasts the wait is left with it, and
/// until the server answers that, every call answers at once from what the last answer told: the devices as
/// they were, and commands not carried out.
class ServerControl {
 public:
  ServerControl() = default;
  ServerControl(const ServerControl&) = delete;
  ServerControl& operator=(const ServerControl&) = delete;
  ~ServerControl();

  /// No devices without a server; nothing when the server fails to list them.
  std::optional<DeviceSnapshot> Devices() EXCLUDES(m_mutex);

  /// Nothing without a server.
  std::optional<AuthorizationStatus> Authorization() EXCLUDES(m_mutex);

  bool SetDefault(const Device& device) EXCLUDES(m_mutex);
  bool SetVolume(const Device& device, int volume) EXCLUDES(m_mutex);
  bool SetMute(const Device& device, bool mute) EXCLUDES(m_mutex);

  PluginError LoadModule(const std::string& name, const std::string& arguments) EXCLUDES(m_mutex);

  /// Whether answers come from what is known rather than from the server.
  bool IsSlow() EXCLUDES(m_mutex);

 private:
  /// Sends `command(context, arguments..., callback, userData)` and answers whether the server carried it
  /// out.
  template <typename Command, typename... Arguments>
  bool Run(Command command, Arguments... arguments) EXCLUDES(m_mutex);

  /// Connected, and not away since a question went unanswered.
  bool IsReachable() REQUIRES(m_mutex);
  /// After a failed question: when its time ran out, the server is away until it answers the next one.
  void NoteFailure() REQUIRES(m_mutex);
  void DropProbe() REQUIRES(m_mutex);

  platform::Mutex m_mutex;
  /// How long a question waits for a server that has been slow, and an answer that takes longer is slow.
  static constexpr std::chrono::milliseconds kPromptAnswer{250};
  /// An answer that takes longer makes the server count as slow.
  static constexpr std::chrono::milliseconds kSlowAnswer{1000};
  /// How long a slow server must have answered promptly before it is waited for in full again.
  static constexpr std::chrono::seconds kProbation{10};

  /// How long the next question may wait.
  std::chrono::milliseconds AnswerTimeout() const REQUIRES(m_mutex);
  /// After a question answered in `elapsed`: a slow answer makes the server count as slow.
  void NoteAnswer(std::chrono::steady_clock::duration elapsed) REQUIRES(m_mutex);
  /// The devices as the last answer gave them while the server counts as slow; otherwise none.
  DeviceSnapshot Known() const REQUIRES(m_mutex);

  PulseConnection m_connection GUARDED_BY(m_mutex);
  /// The question that tells when a server that went silent answers again.
  pa_operation* m_probe GUARDED_BY(m_mutex) = nullptr;
  /// Since the last slow answer, or the last question that outlasted its short wait; none while prompt.
  std::optional<std::chrono::steady_clock::time_point> m_slowSince GUARDED_BY(m_mutex);
  DeviceSnapshot m_known GUARDED_BY(m_mutex);
};

}  // namespace HALVORAN_AUDIO
