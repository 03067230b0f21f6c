#pragma once

#include <vector>

#include "addons/halvoran-devicemanager/node/Records.h"
#include "libs/halvoran-device/src/DeviceInfo.h"

namespace HALVORAN_DEVICEMANAGER::DeviceUtil {

/// The devices as JavaScript sees them, in the same order.
std::vector<DeviceInfo> convertDevice(const std::vector<HALVORAN_DEVICE::DeviceInfo>& devices);

}  // namespace HALVORAN_DEVICEMANAGER::DeviceUtil
