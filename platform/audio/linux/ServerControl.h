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
class ServerControl {
 public:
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

  std::mutex m_mutex;  ///< Guards the connection.
  PulseConnection m_connection;
};

}  // namespace HALVORAN_AUDIO
