/*
 * Watches the known headsets and passes their input on, and switches their mute light. Input goes
 * from the monitor to `HandleInput`, which filters the changed elements and then checks the raw
 * report, and both ways end in `triggerCallBack`. The light takes a separate path that lists and
 * opens the devices anew on each call, so it shares no state with the monitor.
 */
#include "libs/halvoran-hid/src/HIDDeviceManagerImpl.h"

#include <algorithm>
#include <array>

#include "libs/halvoran-hid/src/HIDDeviceManager.h"
#include "libs/halvoran-hid/src/Log.h"
#include "libs/halvoran-hid/src/Usages.h"
#include "platform/main-queue/include/MainQueue.h"

namespace HALVORAN_HID {
namespace {

using namespace usages;
using platform::hid::Device;
using platform::hid::Product;
using platform::hid::Usage;

// Used both for monitoring and for the mute light, so a model added here gets both.
constexpr std::array kHeadsets{Product{0x2ABF, 0x0505}, Product{0x18D1, 0x8001}, Product{0x146E, 0x0031}};

/// A report that means "muted" as a whole, whatever the descriptor says of it.
constexpr std::array<uint8_t, 2> kMuteReport{0x02, 0x02};

// Lets through every usage of the vendor page; the rules in `HIDDeviceManager` then pick the one
// that counts.
bool IsWatched(Usage usage) {
  return usage == Usage{kTelephonyPage, kPhoneMute} || usage.page == kVendorPage;
}

bool Opened(std::error_code error) {
  if (error) kLog.Warning("open device manager failed:{}", error.value());
  return !error;
}

}  // namespace

int HIDDeviceManagerImpl::startMonitor() {
  platform::main_queue::RequireMainThread();
  const auto scope = kLog.Scope();
  if (!platform::main_queue::IsMainThread()) {
    kLog.Warning("current run loop is nil");
    return -1;
  }
  // `emplace` destroys a running monitor before it builds the new one, so input is not reported
  // twice.
  m_monitor.emplace(std::vector(kHeadsets.begin(), kHeadsets.end()),
                    std::bind_front(&HIDDeviceManagerImpl::HandleInput, this));
  return Opened(m_monitor->Open()) ? 0 : -1;
}

int HIDDeviceManagerImpl::stopMonitor() {
  platform::main_queue::RequireMainThread();
  // Does nothing when no monitor exists, so stopping twice is fine.
  m_monitor.reset();
  return 0;
}

int HIDDeviceManagerImpl::setDeviceMute(const std::string& deviceId, bool mute) {
  platform::main_queue::RequireMainThread();
  std::vector<Device> headsets = Device::List(kHeadsets);
  if (headsets.empty()) {
    kLog.Warning("setDeviceMute get empty device set ");
    return -1;
  }
  // All headsets are opened before the search, so one that fails to open gives -1 even if another
  // would have matched.
  for (Device& headset : headsets) {
    if (!Opened(headset.Open())) return -1;
  }
  // `deviceId` is the microphone's id here and the serial number is what is looked for in it. A
  // headset without a serial number is passed over.
  const auto headset = std::ranges::find_if(headsets, [&](const Device& device) {
    return device.SerialNumber() &&
           HIDDeviceManager::isEndpointIdMatchDeviceId(deviceId, *device.SerialNumber());
  });
  // The result is not passed on: the answer is 0 too when no headset matches or the matching one
  // has no such light.
  if (headset != headsets.end()) setFeatureInner(*headset, mute, kLedPage, kMuteLight);
  return 0;
}

int HIDDeviceManagerImpl::setFeatureInner(const Device& device, bool enable, uint32_t usagePage,
                                          uint32_t usage) {
  kLog.Info("setFeatureInner enable:{},usagePage:{},usage:{}", enable, usagePage, usage);
  if (device.SetValue({usagePage, usage}, enable ? 1 : 0)) return 0;
  kLog.Info("IOHIDDeviceCopyMatchingElements get empty elements");
  return -1;
}

void HIDDeviceManagerImpl::HandleInput(const platform::hid::Input& input) const {
  // Without a serial number a callback could not tell which headset was used.
  if (!input.serialNumber) return;
  for (const auto& [usage, value] : input.changes) {
    if (IsWatched(usage)) triggerCallBack(usage.page, usage.id, value, *input.serialNumber);
  }
  HandleRawInput(*input.serialNumber, input.report);
}

void HIDDeviceManagerImpl::HandleRawInput(const std::string& deviceId,
                                          std::span<const uint8_t> report) const {
  // The whole report must be equal; a longer one that merely begins with these bytes does not
  // count. The values passed on are those of the vendor rule for `kMicrophoneMute`.
  if (std::ranges::equal(report, kMuteReport)) {
    triggerCallBack(kVendorPage, kVendorState, kVendorStateMuted, deviceId);
  }
}

void HIDDeviceManagerImpl::triggerCallBack(uint32_t usagePage, uint32_t usage, uint32_t value,
                                           const std::string& deviceId) const {
  kLog.Info("trigger callback usagePage:{},usage:{},value:{}", usagePage, usage, value);
  // Input that arrives before `setCallBack` is logged and dropped.
  if (m_callback) m_callback(usagePage, usage, value, deviceId);
}

}  // namespace HALVORAN_HID
