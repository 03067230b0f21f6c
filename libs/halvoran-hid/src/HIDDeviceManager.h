#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

namespace HALVORAN_HID {

class HIDDeviceManagerImpl;

enum class InputControl : uint32_t {
  kNone = 0,
  kSpeakerVolumeUp = 1,
  kSpeakerVolumeDown = 2,
  kMicrophoneMute = 3,
  kMicrophoneUnmute = 4,
  kTelephoneAccept = 5,
  kTelephoneHangup = 6,
};

/// The buttons and the mute light of the USB headsets that we know. A headset's device id is its serial
/// number; one without is ignored. Everything happens on the main thread, the callbacks included.
class HIDDeviceManager {
 public:
  using Callback = std::function<void(std::string deviceId)>;

  HIDDeviceManager();
  ~HIDDeviceManager();
  HIDDeviceManager(const HIDDeviceManager&) = delete;
  HIDDeviceManager& operator=(const HIDDeviceManager&) = delete;

  /// Creates the logger. Always 0.
  int init(const std::string& logPath, int logVersion);

  /// Reports buttons from now on, also those of headsets that are plugged in later. 0 or -1.
  int startMonitor();
  int stopMonitor();

  /// Switches the mute light of the first headset that belongs to the microphone `deviceId`; it needs no
  /// monitoring. -1 when no headset is attached or one cannot be opened, otherwise 0.
  int setDeviceMute(const std::string& deviceId, bool mute);

  /// Whether the microphone `endpointId` belongs to the headset `deviceId`. An empty device id matches all.
  static bool isEndpointIdMatchDeviceId(const std::string& endpointId, const std::string& deviceId);

  /// An endpoint's id is also that of its container. Always true.
  bool getDeviceContainerIdByEndPointId(const std::string& endpointId, std::string& containerId);

  void setSpeakerVolumeUpCallBack(Callback callback);
  void setSpeakerVolumeDownCallBack(Callback callback);
  void setMicroPhoenMuteCallback(Callback callback);
  void setMicroPhoneUnMuteCallback(Callback callback);
  void setTelephoneAcceptCallBack(Callback callback);
  void setTelephoneHangupCallback(Callback callback);

  /// Calls the callback of the control that an element's new value stands for.
  void dispatchReport(uint32_t usagePage, uint32_t usage, uint32_t value, const std::string& deviceId);

 private:
  std::unordered_map<InputControl, Callback> m_callbacks;
  std::unique_ptr<HIDDeviceManagerImpl> m_impl;
};

}  // namespace HALVORAN_HID
