#include <algorithm>

#include "platform/hid/linux/Reports.h"

using namespace platform::hid;

/// The first byte gives the length of an input report; the report and the descriptor follow.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::span bytes(data + 1, size - 1);
  const auto report = bytes.first(std::min<size_t>(data[0], bytes.size()));
  const std::vector<ReportLayout> layouts = ParseDescriptor(bytes.subspan(report.size()));

  InputDecoder(layouts).Decode(report);
  if (!layouts.empty() && !layouts.back().fields.empty()) {
    const ReportLayout& layout = layouts.back();
    std::vector<uint8_t> payload(layout.ByteCount());
    SetElements(layout, layout.fields.back().UsageOfSlot(0), UINT32_MAX, payload);
  }
  return 0;
}
