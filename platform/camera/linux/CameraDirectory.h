#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <stop_token>
#include <vector>

#include "platform/camera/linux/CameraDevice.h"

namespace platform::camera {

/// The live list of cameras, from a device monitor that runs from the first use to the end of the
/// process. Thread-safe.
class CameraDirectory {
 public:
  /// Null if GStreamer cannot be started.
  static CameraDirectory* Instance();

  std::vector<CameraDevice> Devices() const;

  /// Counts the changes to the list so far.
  uint64_t Revision() const;
  /// Waits until the revision is no longer `seen` and updates it. False if stopped first.
  bool WaitForChange(uint64_t& seen, std::stop_token stop) const;

 private:
  CameraDirectory();

  /// Runs on the providers' threads.
  static GstBusSyncReply OnMessage(GstBus*, GstMessage* message, gpointer directory);

  GstDeviceMonitor* const m_monitor;

  mutable std::mutex m_mutex;  // guards m_revision
  mutable std::condition_variable_any m_changed;
  uint64_t m_revision = 0;
};

std::optional<CameraDevice> FindCameraDevice(const std::string& id);

}  // namespace platform::camera
