/*
 * Translates a changed headset element into a control and calls the callback set for it. The
 * constructor hooks `dispatchReport` into the implementation object, which calls it while
 * monitoring runs; `dispatchReport` looks the values up in `inputConfig` and then the control in
 * `m_callbacks`. The setters fill that map without a lock, which is why they and the dispatch
 * demand the main thread.
 */
#include "libs/halvoran-hid/src/HIDDeviceManager.h"

#include "libs/halvoran-hid/src/HIDDeviceManagerImpl.h"
#include "libs/halvoran-hid/src/Log.h"
#include "libs/halvoran-hid/src/Usages.h"
#include "platform/main-queue/include/MainQueue.h"

namespace HALVORAN_HID {
namespace {

using namespace usages;

// One exact combination of page, usage and value, and the control it stands for.
struct InputRule {
  uint32_t usagePage;
  uint32_t usage;
  uint32_t value;
  InputControl control;
};

// Several rows may lead to one control, but a combination should appear once, as the first match
// wins. Volume, `kFeature` and `kDrop` have a row for 1 only, so letting go of such a button does
// nothing; mute and hook switch are states, and both of their values count.
constexpr InputRule inputConfig[] = {
    {kConsumerPage, kVolumeIncrement, 1, InputControl::kSpeakerVolumeUp},
    {kConsumerPage, kVolumeDecrement, 1, InputControl::kSpeakerVolumeDown},
    {kVendorPage, kVendorState, kVendorStateMuted, InputControl::kMicrophoneMute},
    {kVendorPage, kVendorState, 0, InputControl::kMicrophoneUnmute},
    {kTelephonyPage, kPhoneMute, 1, InputControl::kMicrophoneMute},
    {kTelephonyPage, kPhoneMute, 0, InputControl::kMicrophoneUnmute},
    {kTelephonyPage, kFeature, 1, InputControl::kTelephoneAccept},
    {kTelephonyPage, kDrop, 1, InputControl::kTelephoneHangup},
    {kTelephonyPage, kHookSwitch, 1, InputControl::kTelephoneAccept},
    {kTelephonyPage, kHookSwitch, 0, InputControl::kTelephoneHangup},
};

// A volume key that goes back to 0 matches no row and gives `kNone`.
InputControl FindControl(uint32_t usagePage, uint32_t usage, uint32_t value) {
  for (const InputRule& rule : inputConfig) {
    if (rule.usagePage == usagePage && rule.usage == usage && rule.value == value) return rule.control;
  }
  return InputControl::kNone;
}

}  // namespace

// The implementation keeps a bare `this`, so the manager must stay at its address; the deleted
// copy operations see to that. `m_impl` is declared after `m_callbacks` and so destroyed before
// it, while the map still exists.
HIDDeviceManager::HIDDeviceManager() : m_impl(std::make_unique<HIDDeviceManagerImpl>()) {
  m_impl->setCallBack(std::bind_front(&HIDDeviceManager::dispatchReport, this));
}

// Defined here because `unique_ptr` needs the complete `HIDDeviceManagerImpl` to delete it, and
// the header only declares that type.
HIDDeviceManager::~HIDDeviceManager() = default;

int HIDDeviceManager::init(const std::string& logPath, int logVersion) {
  platform::main_queue::RequireMainThread();
  const auto scope = kLog.Scope();
  kLog.Create(logVersion, logPath);
  return 0;
}

int HIDDeviceManager::startMonitor() {
  platform::main_queue::RequireMainThread();
  const auto scope = kLog.Scope();
  return m_impl->startMonitor();
}

int HIDDeviceManager::stopMonitor() {
  platform::main_queue::RequireMainThread();
  const auto scope = kLog.Scope();
  return m_impl->stopMonitor();
}

int HIDDeviceManager::setDeviceMute(const std::string& deviceId, bool mute) {
  platform::main_queue::RequireMainThread();
  const auto scope = kLog.Scope();
  return HIDDeviceManagerImpl::setDeviceMute(deviceId, mute);
}

// A plain, case-sensitive search for a substring: "mic-1234" matches the device "1234", and also
// "123". It touches only its arguments and therefore asks for no particular thread.
bool HIDDeviceManager::isEndpointIdMatchDeviceId(const std::string& endpointId, const std::string& deviceId) {
  return endpointId.find(deviceId) != std::string::npos;
}

bool HIDDeviceManager::getDeviceContainerIdByEndPointId(const std::string& endpointId,
                                                        std::string& containerId) {
  platform::main_queue::RequireMainThread();
  const auto scope = kLog.Scope();
  containerId = endpointId;
  return true;
}

// Like the other setters, replaces the callback set before. An empty one stays in the map as an
// entry, which `dispatchReport` answers with a warning.
void HIDDeviceManager::setSpeakerVolumeUpCallBack(Callback callback) {
  platform::main_queue::RequireMainThread();
  const auto scope = kLog.Scope();
  m_callbacks[InputControl::kSpeakerVolumeUp] = std::move(callback);
}

void HIDDeviceManager::setSpeakerVolumeDownCallBack(Callback callback) {
  platform::main_queue::RequireMainThread();
  const auto scope = kLog.Scope();
  m_callbacks[InputControl::kSpeakerVolumeDown] = std::move(callback);
}

void HIDDeviceManager::setMicroPhoenMuteCallback(Callback callback) {
  platform::main_queue::RequireMainThread();
  const auto scope = kLog.Scope();
  m_callbacks[InputControl::kMicrophoneMute] = std::move(callback);
}

void HIDDeviceManager::setMicroPhoneUnMuteCallback(Callback callback) {
  platform::main_queue::RequireMainThread();
  const auto scope = kLog.Scope();
  m_callbacks[InputControl::kMicrophoneUnmute] = std::move(callback);
}

void HIDDeviceManager::setTelephoneAcceptCallBack(Callback callback) {
  platform::main_queue::RequireMainThread();
  const auto scope = kLog.Scope();
  m_callbacks[InputControl::kTelephoneAccept] = std::move(callback);
}

void HIDDeviceManager::setTelephoneHangupCallback(Callback callback) {
  platform::main_queue::RequireMainThread();
  const auto scope = kLog.Scope();
  m_callbacks[InputControl::kTelephoneHangup] = std::move(callback);
}

void HIDDeviceManager::dispatchReport(uint32_t usagePage, uint32_t usage, uint32_t value,
                                      const std::string& deviceId) {
  platform::main_queue::RequireMainThread();
  const auto scope = kLog.Scope();
  kLog.Info("uagePage:{},usage:{},value:{}", usagePage, usage, value);
  const InputControl control = FindControl(usagePage, usage, value);
  kLog.Info("button press Type: {}", static_cast<uint32_t>(control));

  const auto entry = m_callbacks.find(control);
  // No setter stores an entry for `kNone`, so unmatched input ends here quietly, as does a control
  // whose setter was never called.
  if (entry == m_callbacks.end()) return;
  if (entry->second) {
    // Runs before `dispatchReport` returns. The callback takes the id by value and may keep its
    // copy.
    entry->second(deviceId);
  } else {
    kLog.Warning("not found deal function");
  }
}

}  // namespace HALVORAN_HID
