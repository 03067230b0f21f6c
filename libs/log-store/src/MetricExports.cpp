#include "libs/halvoran-common/src/Singleton.h"
#include "libs/log-store/src/Json.h"
#include "libs/log-store/src/Ostrel.h"
#include "libs/log-store/src/metrics/MetricWorker.h"

namespace {

struct Metrics {
  std::mutex initMutex;  ///< Held for the whole of `init_metric_path`.
  ostrel::MetricWorker worker;
};

Metrics& TheMetrics() { return *HALVORAN_COMMON::Singleton<Metrics>::GetInstance(); }

}  // namespace

int32_t init_metric_path(const char* dir) {
  if (dir == nullptr) return -1;
  try {
    Metrics& metrics = TheMetrics();
    const std::unique_lock lock(metrics.initMutex, std::try_to_lock);
    if (!lock) return -2;
    if (!metrics.worker.SetFolder(std::string(ostrel::ValidOr(dir, "error sdk storage")))) return -4;
    metrics.worker.start_metric_worker();
    return 0;
  } catch (...) {
    return -4;  // a C caller cannot catch
  }
}

int32_t write_metric_v2(int64_t time, const char* tracing_id, const int32_t* domains, size_t domain_count,
                        int32_t metric_type, int32_t code, const char* params, int32_t emit_type,
                        int64_t value) {
  if (tracing_id == nullptr) return -5;
  if (params == nullptr) return -6;
  try {
    ostrel::MetricRecord record{.time = time,
                                .tracing_id = std::string(ostrel::ValidOr(tracing_id, "tracing id is null")),
                                .domains = {domains, domains + (domains != nullptr ? domain_count : 0)},
                                .metric_type = metric_type,
                                .code = code,
                                .params = std::string(ostrel::ValidOr(params, "params is null")),
                                .emit_type = emit_type,
                                .value = value};
    return static_cast<int32_t>(TheMetrics().worker.Send(std::move(record)));
  } catch (...) {
    return -6;  // a C caller cannot catch
  }
}

int32_t write_metric(int64_t time, const char* tracing_id, const int32_t* domains, size_t domain_count,
                     int32_t metric_type, int32_t code, const char* params) {
  return write_metric_v2(time, tracing_id, domains, domain_count, metric_type, code, params, 1, 1);
}
