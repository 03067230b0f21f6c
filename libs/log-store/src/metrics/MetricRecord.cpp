#include "libs/log-store/src/metrics/MetricRecord.h"

#include "libs/log-store/src/Json.h"

namespace ostrel {

std::string ToJson(const MetricRecord& record) {
  JsonObject json;
  json.Add("time", record.time);
  json.Add("tracing_id", record.tracing_id);
  json.Add("domains", record.domains);
  json.Add("metric_type", record.metric_type);
  json.Add("code", record.code);
  json.Add("params", record.params);
  json.Add("emit_type", record.emit_type);
  json.Add("value", record.value);
  return std::move(json).Finish();
}

}  // namespace ostrel
