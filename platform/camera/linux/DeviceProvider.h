#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/camera/linux/GstHandles.h"

namespace platform::camera {

/// One of GStreamer's sources of cameras. Thread-safe.
///
/// It is an instance of our own, since the one that device monitors share across the process reports only to
/// the monitor that started last.
class DeviceProvider {
 public:
  /// The providers that are installed and offer cameras, the preferred one first.
  static std::vector<std::string> InstalledNames();

  /// `onChange` runs on the provider's threads, and must not call back. `connection` is a socket to the
  /// provider's server, or -1. A provider that fails to start has no cameras.
  DeviceProvider(std::string name, int connection, std::function<void()> onChange);
  /// Stops the provider and its threads. PipeWire's goes on using itself while it handles its server's end,
  /// and must not be destroyed before it has.
  ~DeviceProvider();
  DeviceProvider(const DeviceProvider&) = delete;
  DeviceProvider& operator=(const DeviceProvider&) = delete;

  std::vector<GstPtr<GstDevice>> Cameras() const;

  /// Whether this provider offers the cameras of `other` as well, and is to be used in its place.
  bool Hides(const DeviceProvider& other) const;

 private:
  static GstBusSyncReply OnMessage(GstBus*, GstMessage* message, gpointer self);

  const std::string m_name;
  const std::function<void()> m_onChange;
  GstPtr<GstDeviceProvider> m_provider;  ///< Null unless started.
};

}  // namespace platform::camera
