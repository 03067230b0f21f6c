#include "addons/halvoran-devicemanager/src/DeviceEvents.h"

#include "addons/halvoran-devicemanager/src/DeviceUtil.h"
#include "addons/halvoran-devicemanager/src/Events.h"
#include "addons/halvoran-devicemanager/src/Log.h"

namespace HALVORAN_DEVICEMANAGER {
namespace {

using DeviceUtil::convertDevice;
using Devices = std::vector<HALVORAN_DEVICE::DeviceInfo>;

template <typename Event>
auto OnListChange(const char* line, Event& (Event::*setChanged)(DeviceList)) {
  return [=](const Devices& changed, const Devices& previous, const Devices& current) {
    kLog.Info("{}", line);
    (Event().*setChanged)(convertDevice(changed))
        .set_devicePreArr(convertDevice(previous))
        .set_deviceCurArr(convertDevice(current))
        .Emit();
  };
}

template <typename Event>
auto OnAdded(const char* line) {
  return OnListChange(line, &Event::set_deviceAddArr);
}

template <typename Event>
auto OnRemoved(const char* line) {
  return OnListChange(line, &Event::set_deviceRmvArr);
}

template <typename Event>
auto OnVolume(const char* line) {
  return [=](int volume) {
    kLog.Info("{}", line);
    Event().set_volume(volume).Emit();
  };
}

}  // namespace

HALVORAN_DEVICE::HalvoranDevice::DeviceChangeCallbacks DeviceChangeEvents() {
  return {
      .onVideoDeviceAdded = OnAdded<Callback_videoDeviceAdded>("videoDeviceAdded"),
      .onVideoDeviceRemoved = OnRemoved<Callback_videoDeviceRemove>("videoDeviceRemove"),
      .onRecordingDeviceAdded = OnAdded<Callback_recordingDeviceAdded>("recordingDeviceAdded"),
      .onRecordingDeviceRemoved = OnRemoved<Callback_recordingDeviceRemove>("recordingDeviceRemove"),
      .onPlayoutDeviceAdded = OnAdded<Callback_playbackDeviceAdded>("playbackDeviceAdded"),
      .onPlayoutDeviceRemoved = OnRemoved<Callback_playbackDeviceRemove>("playbackDeviceRemove"),
      .onCaptureCardDeviceAdded = OnAdded<Callback_captureCardDeviceAdded>("CaptureCardDeviceAdd"),
      .onCaptureCardDeviceRemoved = OnRemoved<Callback_captureCardDeviceRemove>("CaptureCardDeviceRemove"),
      .onCaptureCardSignalAdded = OnAdded<Callback_captureCardSignalAdded>("CaptureCardDeviceSignalAdd"),
      .onCaptureCardSignalRemoved =
          OnRemoved<Callback_captureCardSignalRemove>("CaptureCardDeviceSignalRemove"),
      .onPlayoutVolumeChanged = OnVolume<Callback_playbackVolumeChange>("playbackVolumeChange"),
      .onRecordVolumeIncrease = OnVolume<Callback_recorderVolumeIncreace>("recordVolumeIncreace"),
      .onRecordVolumeDecrease = OnVolume<Callback_recorderVolumeDecreace>("recordVolumeDecreace"),
  };
}

void WarnAbout(const StartUpResult& result) {
  using enum WarningCode;
  std::vector<WarningCode> codes;
  const auto warnIf = [&](bool applies, WarningCode code, const char* problem) {
    if (!applies) return;
    kLog.Warning("Device Initialize Abnormal: {}!", problem);
    codes.push_back(code);
  };

  if (result.succeeded) {
    warnIf(!result.recordingAvailable, kNoRecordingDevice, "recordingDevice not Available");
    warnIf(!result.playoutAvailable, kNoPlayoutDevice, "playoutDevice not Available");
    warnIf(!result.cameraAvailable, kNoCamera, "camera not Available");
    if (codes.empty()) return;
  } else {
    warnIf(result.cameraPermissionNeeded, kCameraNotAuthorized, "camera not Authorized");
    warnIf(result.recordingPermissionNeeded, kMicrophoneNotAuthorized, "recordingDevice not Authorized");
  }
  Callback_onWarning().set_code(std::move(codes)).Emit();
}

}  // namespace HALVORAN_DEVICEMANAGER
