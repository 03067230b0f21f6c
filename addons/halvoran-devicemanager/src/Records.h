#pragma once

#include <cstdint>
#include <string>

#include "addons/halvoran-devicemanager/src/DeviceType.h"
#include "libs/nectra/src/Record.h"

namespace HALVORAN_DEVICEMANAGER {

enum class ErrorCode : int32_t { kSuccess = 0, kFailure = -1 };

/// Every other value plays once, too.
enum class PlaybackMode : int64_t { kLoop = 0, kOnce = 1 };

enum class WarningCode : int32_t {
  kMicrophoneNotAuthorized = 1,
  kCameraNotAuthorized = 2,
  kNoRecordingDevice = 3,
  kNoPlayoutDevice = 4,
  kNoCamera = 5,
};

/// A device's `type` is "RECORD", "PLAYBACK" or "CAMERA", and has no value for a device of any other kind.
NECTRA_RECORD(DeviceInfo, (std::string, deviceName), (std::string, deviceID),
              (std::string, deviceSerialNumber), (int64_t, deviceVid), (int64_t, devicePid),
              (DeviceType, type), (bool, isBuiltin), (bool, isBluetooth), (bool, isDisplayAudio),
              (bool, isVirtual), (bool, isUnknown), (bool, canGetVolume), (bool, canSetVolume));

}  // namespace HALVORAN_DEVICEMANAGER
