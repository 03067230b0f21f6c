#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <system_error>
#include <vector>

#include "platform/base/include/UniqueFd.h"

/// Human interface devices: their buttons and their lights.
namespace platform::hid {

/// What a control or a light means, by the numbers of the HID Usage Tables.
struct Usage {
  uint32_t page = 0;
  uint32_t id = 0;

  auto operator<=>(const Usage&) const = default;
};

struct Product {
  uint16_t vendorId = 0;
  uint16_t productId = 0;

  bool operator==(const Product&) const = default;
};

/// An attached device. Any thread, one at a time.
class Device {
 public:
  /// The attached devices that are one of `products`, not yet opened.
  static std::vector<Device> List(std::span<const Product> products);

  Device(std::string node, std::optional<std::string> serialNumber, std::vector<uint8_t> descriptor);

  /// A device can have none, or an empty one.
  const std::optional<std::string>& SerialNumber() const { return m_serialNumber; }

  std::error_code Open();

  /// Sets every output and feature element of this usage, and waits for the device. False when it has no
  /// such element. Other outputs in the same report become 0, since a device does not tell their state.
  bool SetValue(Usage usage, uint32_t value) const;

 private:
  friend class Monitor;

  std::string m_node;
  std::optional<std::string> m_serialNumber;
  std::vector<uint8_t> m_descriptor;
  UniqueFd m_fd;
};

}  // namespace platform::hid
