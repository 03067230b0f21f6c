#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "platform/hid/include/Device.h"

namespace platform::hid {

struct ElementValue {
  Usage usage;
  uint32_t value = 0;

  bool operator==(const ElementValue&) const = default;
};

/// One input report of a device.
struct Input {
  std::optional<std::string> serialNumber;
  /// As it was sent, beginning with its id if the device numbers its reports.
  std::vector<uint8_t> report;
  /// The elements that it changed. All of them count as 0 when a device is first seen.
  std::vector<ElementValue> changes;
};

/// Listens to every device of some products, also to those that are plugged in later.
/// Made, used and destroyed on the main thread, where `onInput` runs; nothing arrives after destruction.
class Monitor {
 public:
  using Callback = std::function<void(const Input&)>;

  Monitor(std::vector<Product> products, Callback onInput);
  ~Monitor();

  /// Starts listening; call it once. An attached device that cannot be opened is an error, but does not keep
  /// the others from being heard.
  std::error_code Open();

 private:
  class Reader;

  std::shared_ptr<const Callback> m_onInput;  ///< Input that waits for the main thread refers to it weakly.
  std::unique_ptr<Reader> m_reader;
};

}  // namespace platform::hid
