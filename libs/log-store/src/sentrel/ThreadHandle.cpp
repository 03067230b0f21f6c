#include "libs/log-store/src/sentrel/ThreadHandle.h"

#include <pthread.h>

#include <thread>

#include "libs/log-store/src/sentrel/Diagnostics.h"
#include "platform/base/include/ThreadName.h"

namespace sentrel {
namespace {

using namespace std::chrono_literals;

constexpr std::string_view kHandleTarget = "sentrel::thread_handle";
constexpr std::string_view kWorkerTarget = "sentrel::thread_worker";
constexpr size_t kStackSize = 2 << 20;

std::string_view Describe(ThreadStatus status) {
  switch (status) {
    case ThreadStatus::Pending: return "Pending";
    case ThreadStatus::Up: return "Up";
    case ThreadStatus::Aborting: return "Aborting";
    case ThreadStatus::Down: break;
  }
  return "Down";
}

std::string Describe(std::chrono::nanoseconds duration) {
  return fmt::format("{}s", std::chrono::duration<double>(duration).count());
}

std::string Describe(const RetryMethod& answer) {
  const Retry* retry = std::get_if<Retry>(&answer);
  return retry != nullptr ? fmt::format("Retry {{ after: {} }}", Describe(retry->after)) : "Abort";
}

std::string Describe(const std::exception_ptr& failure) {
  if (!failure) return "returned";
  try {
    std::rethrow_exception(failure);
  } catch (const std::exception& error) {
    return fmt::format("failed: {}", error.what());
  } catch (...) {
    return "failed";
  }
}

}  // namespace

void ThreadContext::ReportUp() {
  Diagnose(Level::kTrace, kHandleTarget, "notify the condvar that thread is up.");
  SetStatus(ThreadStatus::Up);
}

ThreadStatus ThreadContext::Status() const {
  const std::scoped_lock lock(m_mutex);
  return m_status;
}

void ThreadContext::SetStatus(ThreadStatus status) {
  const std::scoped_lock lock(m_mutex);
  m_status = status;
  m_statusChanged.notify_all();
}

void ThreadContext::wait_for_thread_up(std::unique_lock<std::mutex>& lock) {
  while (m_status != ThreadStatus::Up && m_status != ThreadStatus::Down) {
    const bool timedOut = m_statusChanged.wait_for(lock, 10ms) == std::cv_status::timeout;
    Diagnose(Level::kTrace, kHandleTarget, "wait_for_thread_up: 10 ms passed: result: {}", timedOut);
  }
}

ThreadHandle::ThreadHandle(std::string name, Body thread_func, Policy on_exit)
    : m_shared(new Shared{std::move(name), std::move(thread_func), std::move(on_exit)}) {}

void ThreadHandle::Start() {
  ThreadContext& context = m_shared->context;
  std::unique_lock lock(context.m_mutex);
  Diagnose(Level::kTrace, kHandleTarget, "thread current status: {}", Describe(context.m_status));
  if (context.m_status == ThreadStatus::Pending || context.m_status == ThreadStatus::Aborting) {
    const char* state = context.m_status == ThreadStatus::Pending ? "pending" : "aborting";
    Diagnose(Level::kTrace, kHandleTarget, "{} wait 0", state);
    context.wait_for_thread_up(lock);
    Diagnose(Level::kTrace, kHandleTarget, "{} wait 1", state);
  }
  if (context.m_status == ThreadStatus::Up) {
    Diagnose(Level::kInfo, kWorkerTarget, "t:{} inited, no-op", m_shared->name);
    return;
  }

  if (!MakeThread()) return;  // still down, so a later start tries again
  context.m_status = ThreadStatus::Pending;
  Diagnose(Level::kTrace, kHandleTarget, "wait_for_thread_up: enter");
  context.wait_for_thread_up(lock);
  Diagnose(Level::kTrace, kHandleTarget, "wait_for_thread_up: exit");
}

bool ThreadHandle::MakeThread() {
  pthread_attr_t attributes;
  if (pthread_attr_init(&attributes) != 0) return false;
  pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
  pthread_attr_setstacksize(&attributes, kStackSize);
  auto shared = std::make_unique<std::shared_ptr<Shared>>(m_shared);
  const auto run = [](void* argument) -> void* {
    const std::unique_ptr<std::shared_ptr<Shared>> owned(static_cast<std::shared_ptr<Shared>*>(argument));
    RunLoop(*owned);
    return nullptr;
  };
  pthread_t thread;
  const bool made = pthread_create(&thread, &attributes, run, shared.get()) == 0;
  pthread_attr_destroy(&attributes);
  if (made) {
    [[maybe_unused]] std::shared_ptr<Shared>* owned = shared.release();  // the thread owns it now
  }
  return made;
}

void ThreadHandle::RunLoop(const std::shared_ptr<Shared>& shared) {
  platform::SetThreadName("t:" + shared->name);
  for (RetryMethod next = RunOnce(*shared); std::holds_alternative<Retry>(next); next = RunOnce(*shared)) {
    const std::chrono::nanoseconds after = std::get<Retry>(next).after;
    Diagnose(Level::kInfo, kWorkerTarget, "t:{} retry in: {}", shared->name, Describe(after));
    std::this_thread::sleep_for(after);
  }
  Diagnose(Level::kError, kWorkerTarget, "t:{} aborted", shared->name);
  Diagnose(Level::kTrace, kHandleTarget, "set thread down");
  shared->context.SetStatus(ThreadStatus::Down);
}

RetryMethod ThreadHandle::RunOnce(Shared& shared) {
  std::exception_ptr failure;
  try {
    shared.thread_func(shared.context);
  } catch (...) {
    failure = std::current_exception();
  }
  try {
    const RetryMethod answer = shared.on_exit(failure);
    Diagnose(Level::kTrace, "sentrel", "on_exit: {} retry: {}", Describe(failure), Describe(answer));
    Diagnose(Level::kInfo, kWorkerTarget, "t:{} <thread_func> exited: <{}> retry_method: <{}>", shared.name,
             Describe(failure), Describe(answer));
    return answer;
  } catch (...) {
    Diagnose(Level::kError, kWorkerTarget, "t:{}: <on_exit> panicked: {}", shared.name,
             Describe(std::current_exception()));
    return Retry{1s};
  }
}

}  // namespace sentrel
