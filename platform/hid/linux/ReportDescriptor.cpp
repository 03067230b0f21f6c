#include "platform/hid/linux/ReportDescriptor.h"

#include <algorithm>

namespace platform::hid {
namespace {

/// An item's first byte without the two bits that give the size of its data.
enum Tag : uint8_t {
  kInput = 0x80,
  kOutput = 0x90,
  kFeature = 0xB0,
  kCollection = 0xA0,
  kEndCollection = 0xC0,
  kUsagePage = 0x04,
  kLogicalMinimum = 0x14,
  kReportSize = 0x74,
  kReportId = 0x84,
  kReportCount = 0x94,
  kPush = 0xA4,
  kPop = 0xB4,
  kUsage = 0x08,
  kUsageMinimum = 0x18,
  kUsageMaximum = 0x28,
};

constexpr uint8_t kLongItem = 0xFE;

constexpr uint32_t kConstantFlag = 1;
constexpr uint32_t kVariableFlag = 2;
constexpr uint32_t kRelativeFlag = 4;

struct Item {
  uint8_t tag = 0;
  size_t size = 0;
  uint32_t data = 0;

  int32_t SignedData() const {
    if (size == 1) return static_cast<int8_t>(data);
    return size == 2 ? static_cast<int16_t>(data) : static_cast<int32_t>(data);
  }
};

/// Takes the first item off `bytes`; nothing when it is cut short.
std::optional<Item> TakeItem(std::span<const uint8_t>& bytes) {
  const uint8_t prefix = bytes[0];
  Item item{.tag = static_cast<uint8_t>(prefix & 0xFC), .size = (prefix & 3U) == 3 ? 4U : prefix & 3U};
  if (prefix == kLongItem && bytes.size() > 1) item.size += bytes[1];
  if (bytes.size() <= item.size) return std::nullopt;

  for (size_t i = item.size; i > 0; --i) item.data = item.data << 8 | bytes[i];
  bytes = bytes.subspan(1 + item.size);
  return item;
}

class Parser {
 public:
  /// False when the item makes the descriptor impossible.
  bool Read(const Item& item) {
    switch (item.tag) {
      case kInput: return AddField(ReportKind::kInput, item.data);
      case kOutput: return AddField(ReportKind::kOutput, item.data);
      case kFeature: return AddField(ReportKind::kFeature, item.data);
      case kCollection:
      case kEndCollection: m_usages.clear(); break;
      case kUsagePage: m_globals.usagePage = item.data; break;
      case kLogicalMinimum: m_globals.logicalMinimum = item.SignedData(); break;
      case kReportSize: m_globals.slotBits = item.data; break;
      case kReportCount: m_globals.slotCount = item.data; break;
      case kReportId: m_globals.reportId = item.data; return item.data > 0 && item.data <= UINT8_MAX;
      case kPush: m_pushed.push_back(m_globals); break;
      case kPop: return Pop();
      case kUsage: AddUsages(item, item); break;
      case kUsageMinimum: m_usageMinimum = item; break;
      case kUsageMaximum: AddUsages(m_usageMinimum, item); break;
      default: break;
    }
    return true;
  }

  std::vector<ReportLayout> TakeLayouts() { return std::move(m_layouts); }

 private:
  /// What holds from one field to the next.
  struct Globals {
    uint16_t usagePage = 0;
    int32_t logicalMinimum = 0;
    uint32_t slotBits = 0;
    uint32_t slotCount = 0;
    uint8_t reportId = 0;
  };

  bool Pop() {
    if (m_pushed.empty()) return false;
    m_globals = m_pushed.back();
    m_pushed.pop_back();
    return true;
  }

  void AddUsages(const Item& first, const Item& last) {
    // A usage of four bytes brings its own page.
    const UsageRange range{
        .page = last.size == 4 ? static_cast<uint16_t>(last.data >> 16) : m_globals.usagePage,
        .first = static_cast<uint16_t>(first.data),
        .last = static_cast<uint16_t>(last.data)};
    if (range.first <= range.last) m_usages.push_back(range);
  }

  bool AddField(ReportKind kind, uint32_t flags) {
    ReportLayout& layout = LayoutOf(kind);
    const uint64_t bits = uint64_t{m_globals.slotBits} * m_globals.slotCount;
    if (bits > 8 * kMaxReportBytes - layout.bitCount) return false;

    if (m_usages.empty()) m_usages.push_back({.page = m_globals.usagePage});
    if (bits > 0 && m_globals.slotBits <= 32 && (flags & kConstantFlag) == 0) {
      layout.fields.push_back({.bitOffset = layout.bitCount,
                               .slotBits = m_globals.slotBits,
                               .slotCount = m_globals.slotCount,
                               .logicalMinimum = m_globals.logicalMinimum,
                               .isArray = (flags & kVariableFlag) == 0,
                               .isRelative = (flags & kRelativeFlag) != 0,
                               .usages = m_usages});
    }
    layout.bitCount += bits;
    m_usages.clear();
    return true;
  }

  ReportLayout& LayoutOf(ReportKind kind) {
    const auto known = std::ranges::find_if(m_layouts, [&](const ReportLayout& layout) {
      return layout.kind == kind && layout.id == m_globals.reportId;
    });
    if (known != m_layouts.end()) return *known;
    return m_layouts.emplace_back(ReportLayout{.kind = kind, .id = m_globals.reportId});
  }

  Globals m_globals;
  std::vector<Globals> m_pushed;
  std::vector<UsageRange> m_usages;  ///< For the next field.
  Item m_usageMinimum;
  std::vector<ReportLayout> m_layouts;
};

}  // namespace

std::optional<Usage> Field::UsageAt(uint32_t index) const {
  for (const UsageRange& range : usages) {
    const uint32_t count = range.last - range.first + 1U;
    if (index < count) return Usage{range.page, range.first + index};
    index -= count;
  }
  return std::nullopt;
}

Usage Field::UsageOfSlot(uint32_t slot) const {
  return UsageAt(slot).value_or(Usage{usages.back().page, usages.back().last});
}

std::vector<ReportLayout> ParseDescriptor(std::span<const uint8_t> descriptor) {
  Parser parser;
  while (!descriptor.empty()) {
    const std::optional<Item> item = TakeItem(descriptor);
    if (!item || !parser.Read(*item)) return {};
  }
  return parser.TakeLayouts();
}

}  // namespace platform::hid
