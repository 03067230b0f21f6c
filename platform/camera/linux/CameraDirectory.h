#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <vector>

#include "platform/camera/linux/CameraDevice.h"
#include "platform/camera/linux/DeviceProvider.h"
#include "platform/camera/linux/PipeWirePresence.h"

namespace platform::camera {

/// The live list of the cameras of all providers, kept from the first use to the end of the process.
/// Thread-safe.
class CameraDirectory {
 public:
  /// Null if GStreamer cannot be started.
  static CameraDirectory* Instance();

  std::vector<CameraDevice> Devices() const;

  /// Counts the changes to the list so far.
  uint64_t Revision() const;
  /// Waits until the revision is no longer `seen` and updates it. False if stopped first.
  bool WaitForChange(uint64_t& seen, const std::stop_token& stop) const;

 private:
  CameraDirectory();

  DeviceProvider* StartProvider(const std::string& name, int connection);
  void OnPipeWireChanged(int connection);
  std::vector<GstPtr<GstDevice>> Sources() const;
  void NoteChange();

  mutable std::mutex m_providersMutex;  ///< Guards `m_providers`. Not held while a provider starts or stops.
  std::vector<DeviceProvider*> m_providers;
  /// The provider of the PipeWire server that has ended, until the next one starts. Only `m_pipeWire`'s calls
  /// use it.
  std::unique_ptr<DeviceProvider> m_retiredProvider;

  PipeWirePresence* m_pipeWire = nullptr;
  DeviceProvider* m_pipeWireProvider = nullptr;  ///< The latest. Only `m_pipeWire`'s calls use it.

  mutable std::mutex m_revisionMutex;  ///< Guards `m_revision`.
  mutable std::condition_variable_any m_changed;
  uint64_t m_revision = 0;
};

std::optional<CameraDevice> FindCameraDevice(const std::string& id);

}  // namespace platform::camera
