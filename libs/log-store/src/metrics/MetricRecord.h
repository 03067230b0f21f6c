#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ostrel {

/// One metric. What its numbers and texts mean is the caller's business.
struct MetricRecord {
  int64_t time = 0;
  std::string tracing_id;
  std::vector<int32_t> domains;
  int32_t metric_type = 0;
  int32_t code = 0;
  std::string params;
  int32_t emit_type = 0;
  int64_t value = 0;
};

std::string ToJson(const MetricRecord& record);

}  // namespace ostrel
