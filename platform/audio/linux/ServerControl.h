#pragma once

#include <mutex>
#include <optional>
#include <string>

#include "platform/audio/include/AudioPlugin.h"
#include "platform/audio/linux/DeviceSnapshot.h"
#include "platform/audio/linux/PulseConnection.h"

namespace HALVORAN_AUDIO {

/// Questions and commands for the sound server, each answered before it returns. Any thread may call.
/// It connects on first use and again whenever the server has been away.
///
/// A server that lets a question run out of time counts as away, so that it costs one time-out and not one
/// for each call: until it answers a question left with it, every call answers at once, as without a server.
class ServerControl {
 public:
  ServerControl() = default;
  ServerControl(const ServerControl&) = delete;
  ServerControl& operator=(const ServerControl&) = delete;
  ~ServerControl();

  /// No devices without a server; nothing when the server fails to list them.
  std::optional<DeviceSnapshot> Devices();

  /// Nothing without a server.
  std::optional<AuthorizationStatus> Authorization();

  bool SetDefault(const Device& device);
  bool SetVolume(const Device& device, int volume);
  bool SetMute(const Device& device, bool mute);

  PluginError LoadModule(const std::string& name, const std::string& arguments);

 private:
  /// Sends `command(context, arguments..., callback, userData)` and answers whether the server carried it
  /// out.
  template <typename Command, typename... Arguments>
  bool Run(Command command, Arguments... arguments);

  /// Connected, and not away since a question went unanswered. Needs `m_mutex`.
  bool IsReachable();
  /// After a failed question: when its time ran out, the server is away until it answers the next one.
  void NoteFailure();
  void DropProbe();

  std::mutex m_mutex;  ///< Guards the rest.
  PulseConnection m_connection;
  /// The question that tells when a server that went silent answers again.
  pa_operation* m_probe = nullptr;
};

}  // namespace HALVORAN_AUDIO
