#pragma once

#include <cstdint>
#include <string>

namespace HALVORAN_DEVICE {

/// A capture card counts as video.
enum class DeviceType : int32_t { kVideo = 0, kRecording = 1, kPlayout = 2 };

/// A camera, microphone, speaker or capture card. What its source does not know keeps its default.
struct DeviceInfo {
  std::string deviceName;
  std::string deviceID;
  std::string deviceSerialNumber;
  int64_t deviceVid = 0;
  int64_t devicePid = 0;
  DeviceType type = DeviceType::kVideo;
  bool canGetVolume = true;
  bool canSetVolume = true;
  bool isUnknown = false;
  bool isBuiltin = false;
  bool isBluetooth = false;
  bool isDisplayAudio = false;
  bool isVirtual = false;

  bool operator==(const DeviceInfo&) const = default;
};

struct DeviceResolution {
  int64_t width = 0;
  int64_t height = 0;

  bool operator==(const DeviceResolution&) const = default;
};

}  // namespace HALVORAN_DEVICE
