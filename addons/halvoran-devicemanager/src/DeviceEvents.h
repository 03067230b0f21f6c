// What the device library has to say, as events for JavaScript.
#pragma once

#include "libs/halvoran-device/src/HalvoranDevice.h"

namespace HALVORAN_DEVICEMANAGER {

/// Handlers that log each change and emit its event, on whichever thread reports it.
HALVORAN_DEVICE::HalvoranDevice::DeviceChangeCallbacks DeviceChangeEvents();

/// What `HalvoranDevice::init` found.
struct StartUpResult {
  bool succeeded = false;
  bool recordingAvailable = false;
  bool playoutAvailable = false;
  bool cameraAvailable = false;
  bool recordingPermissionNeeded = false;
  bool cameraPermissionNeeded = false;
};

/// Emits "ON_WARNING" unless the start-up succeeded and found a device of every kind.
void WarnAbout(const StartUpResult& result);

}  // namespace HALVORAN_DEVICEMANAGER
