#pragma once

#include <vector>

#include "addons/halvoran-devicemanager/src/Records.h"
#include "libs/halvoran-device/src/DeviceInfo.h"

namespace HALVORAN_DEVICEMANAGER::DeviceUtil {

/// The devices as JavaScript sees them, in the same order.
std::vector<DeviceInfo> convertDevice(const std::vector<HALVORAN_DEVICE::DeviceInfo>& devices);
/// The same into `out`, which is cleared first.
void convertDevice(const std::vector<HALVORAN_DEVICE::DeviceInfo>& devices, std::vector<DeviceInfo>& out);

}  // namespace HALVORAN_DEVICEMANAGER::DeviceUtil
