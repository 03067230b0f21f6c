/*
 * Copies the device library's records into those that JavaScript receives, field by field, with
 * the kind turned into text. Nothing is filtered, merged or sorted.
 */
#include "addons/halvoran-devicemanager/src/DeviceUtil.h"

namespace HALVORAN_DEVICEMANAGER::DeviceUtil {
namespace {

// The texts must equal entries of `DeviceType::kValues`: "CAMERA" gets index 2, while a misspelt
// one would get 3, the index of unknown texts. A kind without a case leaves the type with no
// value.
DeviceType TypeOf(HALVORAN_DEVICE::DeviceType kind) {
  DeviceType type;
  switch (kind) {
    case HALVORAN_DEVICE::DeviceType::kVideo: type.SetValue("CAMERA"); break;
    case HALVORAN_DEVICE::DeviceType::kRecording: type.SetValue("RECORD"); break;
    case HALVORAN_DEVICE::DeviceType::kPlayout: type.SetValue("PLAYBACK"); break;
  }
  return type;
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
    // Designated initializers have to follow the order in which `DeviceInfo` declares its fields,
    // and a field left out here would silently keep its default.
    out.push_back({
        .deviceName = device.deviceName,
        .deviceID = device.deviceID,
        .deviceSerialNumber = device.deviceSerialNumber,
        .deviceVid = device.deviceVid,
        .devicePid = device.devicePid,
        .type = TypeOf(device.type),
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
