// A device's own account of its reports, as section 6.2.2 of the HID class definition 1.11 lays it down.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/hid/include/Device.h"

namespace platform::hid {

/// The longest report that the kernel carries, without its id.
inline constexpr size_t kMaxReportBytes = 16382;

enum class ReportKind { kInput, kOutput, kFeature };

/// The usages from `first` to `last` of one page.
struct UsageRange {
  uint16_t page = 0;
  uint16_t first = 0;
  uint16_t last = 0;
};

/// A row of slots of equal size. A slot of a variable field holds the value of one element. A slot of an
/// array holds the number of an element that is on.
struct Field {
  size_t bitOffset = 0;
  uint32_t slotBits = 0;  ///< 1 to 32.
  uint32_t slotCount = 0;
  int32_t logicalMinimum = 0;
  bool isArray = false;
  bool isRelative = false;
  std::vector<UsageRange> usages;  ///< Never empty.

  /// The usage with this number; nothing past the last.
  std::optional<Usage> UsageAt(uint32_t index) const;

  /// The element in a slot of a variable field. The last usage goes for all further slots.
  Usage UsageOfSlot(uint32_t slot) const;
};

struct ReportLayout {
  ReportKind kind = ReportKind::kInput;
  uint8_t id = 0;  ///< 0 on a device that does not number its reports.
  size_t bitCount = 0;
  std::vector<Field> fields;  ///< Without padding.

  size_t ByteCount() const { return (bitCount + 7) / 8; }
};

/// Takes any bytes. A descriptor that is cut short or impossible describes no reports.
std::vector<ReportLayout> ParseDescriptor(std::span<const uint8_t> descriptor);

}  // namespace platform::hid
