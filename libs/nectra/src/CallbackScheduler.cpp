#include "libs/nectra/src/CallbackScheduler.h"

#include <uv.h>

#include <algorithm>

#include "libs/nectra/src/CallbackDataManager.h"
#include "libs/nectra/src/InternalEvents.h"

namespace nectra {
namespace {

constexpr uint64_t kFirstTickMs = 200;
constexpr uint64_t kTickMs = 50;

uint64_t LoopTime() { return uv_now(uv_default_loop()); }

}  // namespace

CallbackScheduler* CallbackScheduler::GetInstance() {
  static auto* const s_CallbackScheduler = new CallbackScheduler;
  return s_CallbackScheduler;
}

CallbackScheduler::CallbackScheduler() : m_timer(std::make_unique<uv_timer_t>()) {
  uv_update_time(uv_default_loop());  // it has stood still while the host loaded its scripts
  m_startTime = m_lastTickTime = LoopTime();
  uv_timer_init(uv_default_loop(), m_timer.get());
  m_timer->data = this;
  uv_timer_start(m_timer.get(), timer_cb, kFirstTickMs, kTickMs);
}

CallbackScheduler::~CallbackScheduler() = default;

void CallbackScheduler::QueueCallback(std::unique_ptr<const CallbackInterface> event) {
  const std::scoped_lock lock(m_mutex);
  m_queue.push_back({std::move(event), ++m_shared_id});
}

int CallbackScheduler::AddLoopListener(std::function<void()> listener) {
  m_loopListeners.push_back(std::move(listener));
  return static_cast<int>(m_loopListeners.size());
}

void CallbackScheduler::SetTimerRepeat(uint64_t intervalMs) {
  // To libuv, a repeat of 0 means to stop.
  uv_timer_set_repeat(m_timer.get(), std::max<uint64_t>(intervalMs, 1));
}

SchedulerStats CallbackScheduler::GetStats() const {
  const std::scoped_lock lock(m_mutex);
  return {.pendingCallbackNum = static_cast<int32_t>(m_queue.size()),
          .consumedCallbackNum = static_cast<int32_t>(m_consumed),
          .totalRecievedCallbackNum = static_cast<int32_t>(m_shared_id),
          .runningCallbackNum = static_cast<int32_t>(m_running),
          .uvStartTime = static_cast<int32_t>(m_startTime),
          .uvTimestamp = LoopTime(),
          .lastTimerInterval = static_cast<int32_t>(m_lastTimerInterval),
          .runningCallbacksStr = m_runningCallbacksStr};
}

void CallbackScheduler::timer_cb(uv_timer_t* timer) { static_cast<CallbackScheduler*>(timer->data)->Tick(); }

void CallbackScheduler::Tick() {
  const uint64_t now = LoopTime();
  std::vector<CallbackTask> tasks;
  {
    const std::scoped_lock lock(m_mutex);
    tasks.swap(m_queue);
  }
  if (!tasks.empty()) Deliver(tasks);

  for (size_t index = 0, count = m_loopListeners.size(); index < count; ++index) m_loopListeners[index]();
  m_lastTimerInterval = now - std::exchange(m_lastTickTime, now);
}

void CallbackScheduler::Deliver(std::vector<CallbackTask>& tasks) {
  m_running = tasks.size();
  m_runningCallbacksStr.clear();
  for (const CallbackTask& task : tasks) {
    m_runningCallbacksStr.append(task.event->Name()).append(":").append(std::to_string(task.id)).append(",");
  }

  for (CallbackTask& task : tasks) {
    if (auto stack = CallbackDataManager::GetInstance()->TriggerCallbacks(*task.event)) {
      Callback_internal_throw_error().set_stack(std::move(*stack)).Emit();
    }
    task.event.reset();
    ++m_consumed;
    --m_running;
  }
}

}  // namespace nectra
