#include "platform/hid/linux/Reports.h"

#include <algorithm>
#include <set>

namespace platform::hid {
namespace {

size_t FirstBit(const Field& field, uint32_t slot) { return field.bitOffset + size_t{slot} * field.slotBits; }

/// A negative value comes in two's complement.
uint32_t ReadSlot(const Field& field, uint32_t slot, std::span<const uint8_t> payload) {
  uint32_t value = 0;
  for (size_t i = 0, bit = FirstBit(field, slot); i < field.slotBits; ++i, ++bit) {
    value |= (payload[bit / 8] >> bit % 8 & 1U) << i;
  }
  const uint32_t sign = field.logicalMinimum < 0 ? uint64_t{1} << field.slotBits >> 1 : 0;
  return (value ^ sign) - sign;
}

void WriteSlot(const Field& field, uint32_t slot, uint32_t value, std::span<uint8_t> payload) {
  for (size_t i = 0, bit = FirstBit(field, slot); i < field.slotBits; ++i, ++bit) {
    payload[bit / 8] = (payload[bit / 8] & ~(1U << bit % 8)) | (value >> i & 1U) << bit % 8;
  }
}

std::set<Usage> ElementsThatAreOn(const Field& array, std::span<const uint8_t> payload) {
  std::set<Usage> elements;
  for (uint32_t slot = 0; slot < array.slotCount; ++slot) {
    const auto usage = array.UsageAt(ReadSlot(array, slot, payload) - array.logicalMinimum);
    if (usage && usage->id != 0) elements.insert(*usage);  // 0 fills the slots that are not in use
  }
  return elements;
}

void AddChanges(const Field& field, std::span<const uint8_t> before, std::span<const uint8_t> after,
                std::vector<ElementValue>& changes) {
  if (field.isArray) {
    const std::set<Usage> wereOn = ElementsThatAreOn(field, before);
    const std::set<Usage> areOn = ElementsThatAreOn(field, after);
    for (const Usage usage : wereOn) {
      if (!areOn.contains(usage)) changes.push_back({usage, 0});
    }
    for (const Usage usage : areOn) {
      if (!wereOn.contains(usage)) changes.push_back({usage, 1});
    }
    return;
  }
  for (uint32_t slot = 0; slot < field.slotCount; ++slot) {
    const uint32_t value = ReadSlot(field, slot, after);
    if (value != ReadSlot(field, slot, before) || (field.isRelative && value != 0)) {
      changes.push_back({field.UsageOfSlot(slot), value});
    }
  }
}

void ForEachSlotOf(const ReportLayout& layout, Usage usage, const auto& visit) {
  for (const Field& field : layout.fields) {
    for (uint32_t slot = 0; !field.isArray && slot < field.slotCount; ++slot) {
      if (field.UsageOfSlot(slot) == usage) visit(field, slot);
    }
  }
}

}  // namespace

InputDecoder::InputDecoder(std::vector<ReportLayout> layouts) {
  for (ReportLayout& layout : layouts) {
    if (layout.kind != ReportKind::kInput) continue;
    Known& known = m_reports[layout.id];
    known.latest.resize(layout.ByteCount());
    known.layout = std::move(layout);
  }
}

std::vector<ElementValue> InputDecoder::Decode(std::span<const uint8_t> report) {
  if (report.empty()) return {};
  const bool isNumbered = !m_reports.contains(0);
  const auto known = m_reports.find(isNumbered ? report[0] : 0);
  if (known == m_reports.end()) return {};

  auto& [layout, latest] = known->second;
  const std::span<const uint8_t> payload = report.subspan(isNumbered ? 1 : 0);
  const std::vector<uint8_t> before = latest;
  std::copy_n(payload.begin(), std::min(payload.size(), latest.size()), latest.begin());

  std::vector<ElementValue> changes;
  for (const Field& field : layout.fields) {
    if (field.bitOffset < 8 * payload.size()) AddChanges(field, before, latest, changes);
  }
  return changes;
}

bool HasElement(const ReportLayout& layout, Usage usage) {
  bool found = false;
  ForEachSlotOf(layout, usage, [&](const Field&, uint32_t) { found = true; });
  return found;
}

void SetElements(const ReportLayout& layout, Usage usage, uint32_t value, std::span<uint8_t> payload) {
  ForEachSlotOf(layout, usage,
                [&](const Field& field, uint32_t slot) { WriteSlot(field, slot, value, payload); });
}

}  // namespace platform::hid
