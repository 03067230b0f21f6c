#include "libs/nectra/src/CallbackScheduler.h"

#include <uv.h>

#include <algorithm>
#include <cstdio>

#include "libs/nectra/src/CallbackDataManager.h"
#include "libs/nectra/src/InternalEvents.h"
#include "libs/nectra/src/LoopListeners.h"
#include "libs/nectra/src/Outbox.h"
#include "platform/main-queue/include/MainQueue.h"

namespace nectra {
namespace {

constexpr uint64_t kFirstTickMs = 200;
constexpr uint64_t kTickMs = 50;

uint64_t LoopTime() { return uv_now(uv_default_loop()); }

/// Sends what the listener of `event` threw on as "THROW_ERROR". When nothing listens for that, it also goes
/// to standard error and to the addon's log, with the event's name, so that it does not vanish.
void ReportThrown(std::string_view event, CallbackDataManager::DeliveryScope::Thrown thrown,
                  const HALVORAN_LOG::Logger* log) {
  if (!CallbackDataManager::GetInstance()->Listens(kThrowErrorName)) {
    std::fprintf(stderr, "A listener of \"%.*s\" threw, and nothing listens for \"THROW_ERROR\": %s\n",
                 static_cast<int>(event.size()), event.data(), thrown.text.c_str());
    if (log != nullptr) {
      log->Error("A listener of \"{}\" threw, and nothing listens for \"THROW_ERROR\": {}", event,
                 thrown.text);
    }
  }
  Callback_internal_throw_error().set_stack(std::move(thrown.stack)).Emit();
}

}  // namespace

CallbackScheduler* CallbackScheduler::GetInstance() {
  static auto* const s_CallbackScheduler = new CallbackScheduler;
  return s_CallbackScheduler;
}

CallbackScheduler::CallbackScheduler() : m_timer(std::make_unique<uv_timer_t>()) {
  platform::main_queue::RequireMainThread();
  uv_update_time(uv_default_loop());  // it has stood still while the host loaded its scripts
  m_startTime = m_lastTickTime = LoopTime();
  uv_timer_init(uv_default_loop(), m_timer.get());
  m_timer->data = this;
  uv_timer_start(m_timer.get(), timer_cb, kFirstTickMs, kTickMs);
}

CallbackScheduler::~CallbackScheduler() = default;

void CallbackScheduler::QueueCallback(EventQueue::Event event) { Emit(std::move(event)); }

int CallbackScheduler::AddLoopListener(std::function<void()> listener) {
  platform::main_queue::RequireMainThread();
  return LoopListeners::GetInstance()->Add(std::move(listener));
}

void CallbackScheduler::SetTimerRepeat(uint64_t intervalMs) {
  platform::main_queue::RequireMainThread();
  // To libuv, a repeat of 0 means to stop.
  uv_timer_set_repeat(m_timer.get(), std::max<uint64_t>(intervalMs, 1));
}

SchedulerStats CallbackScheduler::GetStats() const {
  platform::main_queue::RequireMainThread();
  const uint64_t received = Outbox::GetInstance()->Received();
  return {.pendingCallbackNum = static_cast<int32_t>(received - m_shared_id),
          .consumedCallbackNum = static_cast<int32_t>(m_consumed),
          .totalRecievedCallbackNum = static_cast<int32_t>(received),
          .runningCallbackNum = static_cast<int32_t>(m_shared_id - m_consumed),
          .uvStartTime = static_cast<int32_t>(m_startTime),
          .uvTimestamp = LoopTime(),
          .lastTimerInterval = static_cast<int32_t>(m_lastTimerInterval),
          .runningCallbacksStr = DescribeLastDrain()};
}

std::string CallbackScheduler::DescribeLastDrain() const {
  std::string text;
  for (const TaskRun& run : m_lastDrain) {
    for (uint64_t id = run.firstId; id <= run.lastId; ++id) {
      text.append(run.name).append(":").append(std::to_string(id)).append(",");
    }
  }
  return text;
}

void CallbackScheduler::timer_cb(uv_timer_t* timer) { static_cast<CallbackScheduler*>(timer->data)->Tick(); }

void CallbackScheduler::Tick() {
  platform::main_queue::RequireMainThread();
  const uint64_t now = LoopTime();
  if (auto events = Outbox::GetInstance()->TakeAll(); !events.empty()) Deliver(std::move(events));
  ReportDropped();
  LoopListeners::GetInstance()->RunAll();
  m_lastTimerInterval = now - std::exchange(m_lastTickTime, now);
}

void CallbackScheduler::Deliver(std::vector<EventQueue::Event> events) {
  m_lastDrain.clear();
  for (const EventQueue::Event& event : events) {
    ++m_shared_id;
    if (m_lastDrain.empty() || m_lastDrain.back().name != event->Name()) {
      m_lastDrain.push_back({event->Name(), m_shared_id});
    }
    m_lastDrain.back().lastId = m_shared_id;
  }

  CallbackDataManager::DeliveryScope scope(*CallbackDataManager::GetInstance());
  for (EventQueue::Event& event : events) {
    // An event of something that has ended is dropped, and counted as consumed as one without a listener is.
    if (event->TakeTurn()) {
      if (auto thrown = scope.TriggerCallbacks(*event)) {
        ReportThrown(event->Name(), std::move(*thrown), m_log);
      }
    }
    event.reset();
    ++m_consumed;
  }
}

void CallbackScheduler::ReportDropped() {
  m_dropped += Outbox::GetInstance()->TakeDropped();
  if (m_dropped == 0 || !m_droppedThrottle.Admit()) return;
  if (m_log != nullptr) {
    m_log->Warning("event queue full: {} events dropped, at most {} wait", m_dropped, Outbox::kCapacity);
  }
  m_dropped = 0;
}

}  // namespace nectra
