// Between the bytes of a report and the values of its elements.
#pragma once

#include <map>
#include <span>
#include <vector>

#include "platform/hid/include/Monitor.h"
#include "platform/hid/linux/ReportDescriptor.h"

namespace platform::hid {

/// Follows the input reports of one device.
class InputDecoder {
 public:
  explicit InputDecoder(std::vector<ReportLayout> layouts);

  /// The elements that `report` changes, and the relative ones that are not 0. It takes any bytes: an unknown
  /// report changes nothing, and a short one nothing beyond its end.
  std::vector<ElementValue> Decode(std::span<const uint8_t> report);

 private:
  struct Known {
    ReportLayout layout;
    std::vector<uint8_t> latest;
  };

  std::map<uint8_t, Known> m_reports;
};

/// Whether a variable field of the report has an element of this usage.
bool HasElement(const ReportLayout& layout, Usage usage);

/// Sets each such element in `payload`, which is a whole report without its id.
void SetElements(const ReportLayout& layout, Usage usage, uint32_t value, std::span<uint8_t> payload);

}  // namespace platform::hid
