#pragma once

#include <functional>
#include <thread>

#include "platform/audio/linux/DeviceSnapshot.h"
#include "platform/audio/linux/PulseConnection.h"

namespace HALVORAN_AUDIO {

/// Watches the server's devices on a thread of its own. A server that is away has none.
class DeviceMonitor {
 public:
  /// Also called for changes that a snapshot does not show, so the two may be alike.
  using Listener = std::function<void(const DeviceSnapshot& previous, const DeviceSnapshot& current)>;

  /// Takes the first snapshot before it returns, so that no later change is missed. A server that is silent
  /// is not waited for: its devices come as a change once it answers.
  explicit DeviceMonitor(Listener listener);

 private:
  /// Each of the server's answers may take `timeout`.
  DeviceSnapshot TakeSnapshot(const std::stop_token& stop, std::chrono::milliseconds timeout);
  void Run(const std::stop_token& stop);

  const Listener m_listener;
  /// Whether the server has announced a change since the last snapshot began.
  bool m_changed = false;
  /// Whether the last snapshot came from a server that will announce the next change.
  bool m_subscribed = false;
  PulseConnection m_connection;
  DeviceSnapshot m_snapshot;
  std::jthread m_thread;
};

}  // namespace HALVORAN_AUDIO
