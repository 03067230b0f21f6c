#pragma once

#include <string>

#include "platform/audio/linux/DeviceSnapshot.h"

namespace HALVORAN_AUDIO {

/// Decides which device of one direction is current.
class DeviceSelection {
 public:
  /// An empty id goes back to following the system.
  void Select(std::string id) { m_selectedId = std::move(id); }

  /// The selected device when `list` holds it, and otherwise SystemDevice.
  const Device* Current(const DeviceList& list);

  /// The system's default. While that is the virtual output, or no listed device, the earlier default stands
  /// in for it, or else the first real device. Null when there is no real device.
  const Device* SystemDevice(const DeviceList& list);

 private:
  std::string m_selectedId;
  std::string m_lastDefaultId;
};

}  // namespace HALVORAN_AUDIO
