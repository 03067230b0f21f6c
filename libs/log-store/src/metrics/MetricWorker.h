#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>

#include "libs/log-store/src/metrics/MetricFile.h"
#include "libs/log-store/src/sentrel/ThreadHandle.h"

namespace ostrel {

/// The supervised thread that writes metrics, with its unbounded queue, which outlives a failed run of the
/// thread. Any thread may call any operation.
/// Once started it runs until the process ends, so it must not be destroyed.
class MetricWorker {
 public:
  enum class SendResult : int32_t { kQueued = 0, kNotStarted = -5, kRestarting = -7 };

  /// Writes one record into a folder's files; a record that cannot be written is dropped.
  using Writer =
      std::function<void(const std::string& folder, const MetricRoller& roller, const MetricRecord&)>;

  explicit MetricWorker(Writer write = AppendMetric);

  /// Sends the records taken from now on to `folder`. False when its file cannot be created; the records
  /// then go on to the folder before.
  bool SetFolder(const std::string& folder);

  /// Returns when the worker takes records. Starting it again does nothing.
  void start_metric_worker() { metric_worker_handle.Start(); }

  /// Never waits for file work.
  SendResult Send(MetricRecord record);

 private:
  [[noreturn]] void run_metric_worker(sentrel::ThreadContext& context);
  sentrel::RetryMethod OnExit(const std::exception_ptr& failure);
  MetricRecord Receive();

  const Writer m_write;

  std::mutex m_settingsMutex;  ///< Guards the next two, and is held until a new folder has its file.
  std::string metric_folder;
  MetricRoller metric_roller;

  std::mutex m_queueMutex;  ///< Guards the next three.
  std::condition_variable m_queued;
  std::deque<MetricRecord> m_queue;
  SendResult m_sendResult = SendResult::kNotStarted;

  sentrel::ThreadHandle metric_worker_handle;  ///< the supervised thread "metric_worker" and its status
};

}  // namespace ostrel
