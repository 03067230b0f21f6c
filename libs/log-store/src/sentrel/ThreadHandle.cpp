#include "libs/log-store/src/sentrel/ThreadHandle.h"

#include <system_error>
#include <thread>

#include "platform/base/include/ThreadName.h"

namespace sentrel {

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
  m_statusChanged.wait(lock,
                       [this] { return m_status == ThreadStatus::Up || m_status == ThreadStatus::Down; });
}

ThreadHandle::ThreadHandle(std::string name, Body thread_func, Policy on_exit)
    : m_shared(new Shared{std::move(name), std::move(thread_func), std::move(on_exit)}) {}

void ThreadHandle::Start() {
  ThreadContext& context = m_shared->context;
  std::unique_lock lock(context.m_mutex);
  context.wait_for_thread_up(lock);
  if (context.m_status == ThreadStatus::Up) return;

  try {
    std::thread(RunLoop, m_shared).detach();
  } catch (const std::system_error&) {
    return;  // still down, so a later start tries again
  }
  context.m_status = ThreadStatus::Pending;
  context.wait_for_thread_up(lock);
}

void ThreadHandle::RunLoop(const std::shared_ptr<Shared>& shared) {
  platform::SetThreadName("t:" + shared->name);
  for (RetryMethod next = RunOnce(*shared); std::holds_alternative<Retry>(next); next = RunOnce(*shared)) {
    std::this_thread::sleep_for(std::get<Retry>(next).after);
  }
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
    return shared.on_exit(failure);
  } catch (...) {
    return Retry{std::chrono::seconds(1)};
  }
}

}  // namespace sentrel
