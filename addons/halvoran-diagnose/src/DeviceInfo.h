#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/main-queue/include/MainQueue.h"

namespace HALVORAN_DIAGNOSE {

struct MacAddrInfo {
  std::string name;
  std::string mac;  ///< Like "08:00:27:ab:cd:ef".
  bool isHardware = true;
  bool isVirtual = false;
  bool isWireless = false;
};

/// Who the machine is. It is read once, and each getter answers `fallback` for a value that could not be.
/// JavaScript thread only.
class DeviceInfo {
 public:
  /// The record of this process, filled by the first call.
  static DeviceInfo* getInstance();

  std::string getMAC(const std::string& fallback) const;
  std::string getOSVersion(const std::string& fallback);
  std::string getSKU(const std::string& fallback) const {
    platform::main_queue::RequireMainThread();
    return m_sku.value_or(fallback);
  }
  std::string getSerial(const std::string& fallback) const {
    platform::main_queue::RequireMainThread();
    return m_serial.value_or(fallback);
  }
  std::string getManufacturer(const std::string& fallback) const {
    platform::main_queue::RequireMainThread();
    return m_manufacturer.value_or(fallback);
  }
  std::string getModel(const std::string& fallback) const {
    platform::main_queue::RequireMainThread();
    return m_model.value_or(fallback);
  }

 protected:
  /// Fills the members below.
  virtual void solve() = 0;
  virtual ~DeviceInfo() = default;

  std::vector<MacAddrInfo> m_addresses;  ///< The usable ones, in the system's order.
  std::optional<std::string> m_serial;
  std::optional<std::string> m_model;
  std::optional<std::string> m_sku;
  std::optional<std::string> m_manufacturer;

 private:
  DeviceInfo* construct();

  std::optional<std::string> m_osVersion;  ///< Built when first asked for.
};

}  // namespace HALVORAN_DIAGNOSE
