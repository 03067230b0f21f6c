#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/camera/linux/GstHandles.h"

namespace platform::camera {

/// One of GStreamer's sources of cameras, running for as long as the object lives. Thread-safe.
///
/// It is an instance of our own. The device monitor shares one instance across the process, which reports
/// only to the monitor that started last, and cannot be restarted while another library uses it.
class DeviceProvider {
 public:
  /// The providers that are installed and offer cameras, the preferred one first.
  static std::vector<std::string> InstalledNames();

  /// `onChange` runs on the provider's threads, and must not call back. A provider that fails to start has no
  /// cameras.
  DeviceProvider(std::string name, std::function<void()> onChange);
  ~DeviceProvider();
  DeviceProvider(const DeviceProvider&) = delete;
  DeviceProvider& operator=(const DeviceProvider&) = delete;

  const std::string& Name() const { return m_name; }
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
