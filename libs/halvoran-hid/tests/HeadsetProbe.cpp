// The headset manager as an addon, so that a test can put it in front of emulated hardware.

#include "libs/halvoran-common/src/Singleton.h"
#include "libs/halvoran-hid/src/HIDDeviceManager.h"
#include "libs/nectra/src/Event.h"
#include "libs/nectra/src/Exports.h"

namespace HALVORAN_HID {
namespace {

NECTRA_EVENT(Callback_control, "CONTROL", (std::string, control), (std::string, deviceId));

HIDDeviceManager& Manager() { return *HALVORAN_COMMON::Singleton<HIDDeviceManager>::GetInstance(); }

HIDDeviceManager::Callback Report(const char* control) {
  return
      [control](const std::string& id) { Callback_control().set_control(control).set_deviceId(id).Emit(); };
}

int startMonitor(const std::string& logPath) {
  Manager().init(logPath, 0);
  Manager().setSpeakerVolumeUpCallBack(Report("up"));
  Manager().setSpeakerVolumeDownCallBack(Report("down"));
  Manager().setMicroPhoenMuteCallback(Report("mute"));
  Manager().setMicroPhoneUnMuteCallback(Report("unmute"));
  Manager().setTelephoneAcceptCallBack(Report("accept"));
  Manager().setTelephoneHangupCallback(Report("hangup"));
  return Manager().startMonitor();
}

int stopMonitor() { return Manager().stopMonitor(); }

int setDeviceMute(const std::string& deviceId, bool mute) { return Manager().setDeviceMute(deviceId, mute); }

void dispatchReport(int64_t page, int64_t usage, int64_t value) {
  Manager().dispatchReport(page, usage, value, "id");
}

void AddExports(nectra::Exports& exports) {
  exports.Add<&startMonitor>("startMonitor");
  exports.Add<&stopMonitor>("stopMonitor");
  exports.Add<&setDeviceMute>("setDeviceMute");
  exports.Add<&dispatchReport>("dispatchReport");
}

}  // namespace
}  // namespace HALVORAN_HID

NECTRA_MODULE(HALVORAN_HID::AddExports)
