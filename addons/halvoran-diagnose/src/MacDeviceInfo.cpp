#include "addons/halvoran-diagnose/src/MacDeviceInfo.h"

#include <fmt/format.h>

#include <algorithm>

#include "addons/halvoran-diagnose/src/Log.h"
#include "libs/halvoran-common/src/StringUtil.h"

namespace HALVORAN_DIAGNOSE {
namespace {

constexpr size_t kMaxTextBytes = 1023;

bool isKnownVirtualMac(std::string_view mac) {
  static constexpr std::string_view kVendorPrefixes[] = {
      "00:50:69:", "00:0c:29:", "00:50:56:", "00:1c:14:", "00:1c:42:",
      "00:03:ff:", "00:0f:4b:", "00:16:3e:", "08:00:27:",
  };
  return std::ranges::any_of(kVendorPrefixes, [&](auto prefix) { return mac.starts_with(prefix); });
}

std::string trimSpaces(std::string text) {
  constexpr std::string_view kSpaces = " \t\n\v\f\r";
  text.erase(text.find_last_not_of(kSpaces) + 1);
  return text.erase(0, text.find_first_not_of(kSpaces));
}

std::string UpToNul(const std::string& bytes) { return bytes.substr(0, bytes.find('\0')); }

/// The trimmed text of a firmware value; nothing, after a log line, when it is missing or is no text.
std::optional<std::string> ToText(const std::optional<std::string>& bytes) {
  if (bytes) {
    std::string text = UpToNul(*bytes);
    const bool isUtf8 = text.empty() || !HALVORAN_COMMON::StringUtil::Utf8ToUnicode(text).empty();
    if (isUtf8 && text.size() <= kMaxTextBytes) return trimSpaces(std::move(text));
  }
  kLog.Error("DeviceInfo Module - Function CFStringGetCString failed");
  return std::nullopt;
}

void LogMissingProperty() {
  kLog.Error("DeviceInfo Module - Function IORegistryEntryCreateCFProperty failed");
}

}  // namespace

void MacDeviceInfo::solve() {
  readMAC();
  const auto firmware = platform::machine::ReadFirmware();
  readSerial(firmware);
  readModel(firmware);
  readSKU(firmware);
  readManufacturer();
}

void MacDeviceInfo::readMAC() {
  const auto interfaces = platform::machine::ListNetworkInterfaces();
  if (!interfaces) {
    kLog.Error("DeviceInfo Module - Get interface address failed");
    return;
  }
  for (const auto& [name, address] : *interfaces) {
    MacAddrInfo info{.name = name, .mac = fmt::format("{:02x}", fmt::join(address, ":"))};
    info.isVirtual = isKnownVirtualMac(info.mac);
    kLog.Info("MAC OS mac address={}, name={}, virtual={}, hardware={}, wireless={}", info.mac, info.name,
              info.isVirtual, info.isHardware, info.isWireless);
    if (address != decltype(address){}) m_addresses.push_back(std::move(info));
  }
}

void MacDeviceInfo::readSerial(const std::optional<Firmware>& firmware) {
  if (!firmware) {
    kLog.Error("DeviceInfo Module - Failed read serial");
  } else if (!firmware->serial) {
    LogMissingProperty();
  } else {
    m_serial = ToText(firmware->serial);
  }
}

void MacDeviceInfo::readModel(const std::optional<Firmware>& firmware) {
  if (firmware && firmware->model && !firmware->model->empty()) {
    m_model = trimSpaces(UpToNul(*firmware->model));
  } else {
    kLog.Error("DeviceInfo Module - Failed read model");
  }
}

void MacDeviceInfo::readSKU(const std::optional<Firmware>& firmware) {
  if (firmware) {
    m_sku = ToText(firmware->boardId);
  } else {
    LogMissingProperty();
  }
}

void MacDeviceInfo::readManufacturer() { m_manufacturer = "Apple Inc."; }

}  // namespace HALVORAN_DIAGNOSE
