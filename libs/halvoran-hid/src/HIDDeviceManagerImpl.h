#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>

#include "platform/hid/include/Monitor.h"

namespace HALVORAN_HID {

/// The side of `HIDDeviceManager` that faces the devices: which headsets are watched, and which of their
/// elements. Main thread only.
class HIDDeviceManagerImpl {
 public:
  using ReportCallback =
      std::function<void(uint32_t usagePage, uint32_t usage, uint32_t value, std::string deviceId)>;

  void setCallBack(ReportCallback callback) { m_callback = std::move(callback); }

  /// A second call starts anew.
  int startMonitor();
  int stopMonitor();

  static int setDeviceMute(const std::string& deviceId, bool mute);

 private:
  static int setFeatureInner(const platform::hid::Device& device, bool enable, uint32_t usagePage,
                             uint32_t usage);

  void HandleInput(const platform::hid::Input& input) const;
  void HandleRawInput(const std::string& deviceId, std::span<const uint8_t> report) const;
  void triggerCallBack(uint32_t usagePage, uint32_t usage, uint32_t value, const std::string& deviceId) const;

  ReportCallback m_callback;
  std::optional<platform::hid::Monitor> m_monitor;
};

}  // namespace HALVORAN_HID
