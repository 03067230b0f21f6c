#include "addons/halvoran-devicemanager/src/DeviceUtil.h"

namespace HALVORAN_DEVICEMANAGER::DeviceUtil {
namespace {

DeviceType NameOf(HALVORAN_DEVICE::DeviceType type) {
  switch (type) {
    case HALVORAN_DEVICE::DeviceType::kVideo: return "CAMERA";
    case HALVORAN_DEVICE::DeviceType::kRecording: return "RECORD";
    case HALVORAN_DEVICE::DeviceType::kPlayout: return "PLAYBACK";
  }
  return "";
}

}  // namespace

std::vector<DeviceInfo> convertDevice(const std::vector<HALVORAN_DEVICE::DeviceInfo>& devices) {
  std::vector<DeviceInfo> converted;
  convertDevice(devices, converted);
  return converted;
}

void convertDevice(const std::vector<HALVORAN_DEVICE::DeviceInfo>& devices, std::vector<DeviceInfo>& out) {
  out.clear();
  out.reserve(devices.size());
  for (const HALVORAN_DEVICE::DeviceInfo& device : devices) {
    out.push_back({
        .deviceName = device.deviceName,
        .deviceID = device.deviceID,
        .deviceSerialNumber = device.deviceSerialNumber,
        .deviceVid = device.deviceVid,
        .devicePid = device.devicePid,
        .type = NameOf(device.type),
        .isBuiltin = device.isBuiltin,
        .isBluetooth = device.isBluetooth,
        .isDisplayAudio = device.isDisplayAudio,
        .isVirtual = device.isVirtual,
        .isUnknown = device.isUnknown,
        .canGetVolume = device.canGetVolume,
        .canSetVolume = device.canSetVolume,
    });
  }
}

}  // namespace HALVORAN_DEVICEMANAGER::DeviceUtil
