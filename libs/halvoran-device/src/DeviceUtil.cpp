#include "libs/halvoran-device/src/DeviceUtil.h"

#include <algorithm>
#include <string>

#include "libs/halvoran-device/src/Log.h"
#include "platform/base/include/FixedText.h"

namespace HALVORAN_DEVICE::DeviceUtil {
namespace {

using HALVORAN_AUDIO::AudioVolumeAbility;
using HALVORAN_AUDIO::TransportType;

void addDetails(const HALVORAN_AUDIO::AudioDevice& record, DeviceInfo& info) {
  info.deviceSerialNumber = platform::TextOf(record.serial);
  info.deviceVid = record.vendorId;
  info.devicePid = record.productId;
  info.canGetVolume = record.volumeAbility.getVolume != AudioVolumeAbility::kNotPossible;
  info.canSetVolume = record.volumeAbility.setVolume != AudioVolumeAbility::kNotPossible;
  info.isUnknown = record.transportType == TransportType::kUnspecified;
  info.isBuiltin = record.isBuiltin;
  info.isBluetooth = record.transportType == TransportType::kBluetooth;
  info.isDisplayAudio = record.transportType == TransportType::kDisplay;
  info.isVirtual = record.transportType == TransportType::kVirtual;
}

void addDetails(const HALVORAN_VIDEO::VideoDevice& record, DeviceInfo& info) {
  info.isBuiltin = record.isBuiltin;
  info.isVirtual = record.isVirtual;
}

void addDetails(const HALVORAN_CAPTURECARD::CaptureCardDevice& /*record*/, DeviceInfo& /*info*/) {}

template <typename Record>
void convert(const Record* list, DeviceType type, int count, int capacity, std::vector<DeviceInfo>& out) {
  if (!list) return;
  if (count > capacity) {
    kLog.Warning("device list cut: {} of {} {} devices kept", capacity, count, typeName(type));
  }
  out.clear();
  for (const Record& record : std::span(list, std::clamp(count, 0, capacity))) {
    DeviceInfo& info = out.emplace_back();
    info.deviceName = platform::TextOf(record.name);
    info.deviceID = platform::TextOf(record.id);
    info.type = type;
    addDetails(record, info);
  }
}

}  // namespace

void convertDevices(const HALVORAN_AUDIO::AudioDevice* list, DeviceType type, int count,
                    std::vector<DeviceInfo>& out) {
  convert(list, type, count, HALVORAN_AUDIO::kMaxDeviceNumber, out);
}

void convertDevices(const HALVORAN_VIDEO::VideoDevice* list, DeviceType type, int count,
                    std::vector<DeviceInfo>& out) {
  convert(list, type, count, HALVORAN_VIDEO::kMaxDeviceNumber, out);
}

void convertDevices(const HALVORAN_CAPTURECARD::CaptureCardDevice* list, DeviceType type, int count,
                    std::vector<DeviceInfo>& out) {
  convert(list, type, count, HALVORAN_CAPTURECARD::kMaxDeviceNumber, out);
}

bool listCameras(HALVORAN_VIDEO::IVideoDeviceEngine& engine, std::vector<DeviceInfo>& out) {
  std::vector<HALVORAN_VIDEO::VideoDevice> records(HALVORAN_VIDEO::kMaxDeviceNumber);
  unsigned count = 0;
  if (!succeeded(engine.VideoDevices(records.data(), count), "getVideoDevices failed,code: {}")) return false;
  convertDevices(records.data(), DeviceType::kVideo, static_cast<int>(count), out);
  return true;
}

bool listAudioDevices(HALVORAN_AUDIO::IAudioDeviceManager& manager, DeviceType type,
                      std::vector<DeviceInfo>& out) {
  std::vector<HALVORAN_AUDIO::AudioDevice> records(HALVORAN_AUDIO::kMaxDeviceNumber);
  int count = 0;
  // Any other type fails as a library would, without asking one.
  const int result = type == DeviceType::kPlayout     ? manager.GetPlayoutDevices(records.data(), &count)
                     : type == DeviceType::kRecording ? manager.GetRecordingDevices(records.data(), &count)
                                                      : -1;
  if (!succeeded(result, "getAudioDevices failed,code: {}")) return false;
  convertDevices(records.data(), type, count, out);
  return true;
}

void printDevices(const std::vector<DeviceInfo>& list, std::string_view label) {
  std::string text = std::string(label) + ':';
  for (const DeviceInfo& device : list) text += fmt::format("[{},{}],", device.deviceID, device.deviceName);
  kLog.Info("{}", text);
}

std::string_view typeName(DeviceType type) {
  switch (type) {
    case DeviceType::kVideo: return "VIDEO";
    case DeviceType::kRecording: return "RECORDING";
    case DeviceType::kPlayout: return "PLAYBACK";
  }
  return "UNKNOWN";
}

}  // namespace HALVORAN_DEVICE::DeviceUtil
