#pragma once

#include <vector>

#include "addons/halvoran-vireo/src/Records.h"
#include "addons/halvoran-vireo/src/engine/Kit.h"

namespace HALVORAN_VIREO {

/// The devices that a user may choose from, in the engine's order.
inline std::vector<DeviceInfo> OfferedDevices(const kit::VireoDeviceCollection& devices) {
  std::vector<DeviceInfo> offered;
  for (const auto& [name, id] : devices) {
    if (name.empty() || id.empty() || name.starts_with("default") || name == "ZoomAudioDevice") continue;
    offered.push_back({.deviceName = name, .deviceID = id});
  }
  return offered;
}

}  // namespace HALVORAN_VIREO
