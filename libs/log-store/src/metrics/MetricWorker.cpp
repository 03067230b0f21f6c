#include "libs/log-store/src/metrics/MetricWorker.h"

namespace ostrel {

MetricWorker::MetricWorker(Writer write)
    : m_write(std::move(write)),
      metric_worker_handle("metric_worker", std::bind_front(&MetricWorker::run_metric_worker, this),
                           std::bind_front(&MetricWorker::OnExit, this)) {}

bool MetricWorker::SetFolder(const std::string& folder) {
  const std::scoped_lock lock(m_settingsMutex);
  if (!CreateMetricFile(folder)) return false;
  metric_folder = folder;
  metric_roller = MetricRoller::ForFolder(folder);
  return true;
}

MetricWorker::SendResult MetricWorker::Send(MetricRecord record) {
  const std::scoped_lock lock(m_queueMutex);
  if (m_sendResult == SendResult::kQueued) {
    m_queue.push_back(std::move(record));
    m_queued.notify_one();
  }
  return m_sendResult;
}

MetricRecord MetricWorker::Receive() {
  std::unique_lock lock(m_queueMutex);
  m_queued.wait(lock, [this] { return !m_queue.empty(); });
  MetricRecord record = std::move(m_queue.front());
  m_queue.pop_front();
  return record;
}

void MetricWorker::run_metric_worker(sentrel::ThreadContext& context) {
  {
    const std::scoped_lock lock(m_queueMutex);
    m_sendResult = SendResult::kQueued;
  }
  context.ReportUp();

  while (true) {
    const MetricRecord record = Receive();
    std::unique_lock lock(m_settingsMutex);
    const std::string folder = metric_folder;
    const MetricRoller roller = metric_roller;
    lock.unlock();
    m_write(folder, roller, record);
  }
}

sentrel::RetryMethod MetricWorker::OnExit(const std::exception_ptr& failure) {
  const std::scoped_lock lock(m_queueMutex);
  m_sendResult = SendResult::kRestarting;
  // What callers were told is queued waits for the next run. Only the record in hand is lost: it may be the
  // one that cannot be written.
  return sentrel::Retry{std::chrono::seconds(failure ? 0 : 2)};
}

}  // namespace ostrel
