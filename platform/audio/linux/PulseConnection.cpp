#include "platform/audio/linux/PulseConnection.h"

#include <pulse/operation.h>

namespace HALVORAN_AUDIO {

using Clock = std::chrono::steady_clock;

PulseConnection::~PulseConnection() {
  Disconnect();
  if (m_loop) pa_mainloop_free(m_loop);
}

bool PulseConnection::Connect(const std::stop_token& stop, std::chrono::milliseconds timeout) {
  if (!m_loop) return false;
  // A server that ended while nobody ran the loop, or one that has answered at last, is noticed only now.
  const bool wasConnecting = IsConnecting();
  if (m_context) CatchUp();
  if (IsConnected()) {
    if (wasConnecting) NoteAnswer();
    return true;
  }

  if (!IsConnecting()) {
    Disconnect();
    m_context = pa_context_new(pa_mainloop_get_api(m_loop), "Halvoran");
    if (!m_context) return false;
    pa_context_connect(m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr);  // A failure is its state.
  }
  // An attempt that ran out of time goes on, with whatever time the server is given now.
  if (IsConnecting()) {
    AwaitServer([this] { return IsConnected() || !PA_CONTEXT_IS_GOOD(pa_context_get_state(m_context)); },
                timeout, stop);
  }
  m_refused = !IsConnected() && pa_context_errno(m_context) == PA_ERR_ACCESS;
  if (!IsConnected() && !IsConnecting()) Disconnect();
  return IsConnected();
}

bool PulseConnection::IsConnected() const {
  return m_context && pa_context_get_state(m_context) == PA_CONTEXT_READY;
}

bool PulseConnection::IsConnecting() const {
  if (!m_context) return false;
  const pa_context_state_t state = pa_context_get_state(m_context);
  return PA_CONTEXT_IS_GOOD(state) && state != PA_CONTEXT_READY;
}

void PulseConnection::Disconnect() {
  if (!m_context) return;
  pa_context_disconnect(m_context);
  pa_context_unref(m_context);
  m_context = nullptr;
}

bool PulseConnection::RunUntil(const std::function<bool()>& done, Timeout timeout,
                               const std::stop_token& stop) {
  const std::stop_callback wakeOnStop(stop, [this] { Wake(); });
  const auto start = Clock::now();
  m_timedOut = false;
  while (!done()) {
    Timeout left = timeout;
    if (left) *left -= std::chrono::floor<std::chrono::milliseconds>(Clock::now() - start);
    m_timedOut = left && left->count() <= 0;
    if (stop.stop_requested() || m_timedOut || Iterate(left) < 0) return false;
  }
  return true;
}

bool PulseConnection::AwaitServer(const std::function<bool()>& done, Timeout timeout,
                                  const std::stop_token& stop) {
  const bool answered = RunUntil(done, timeout, stop);
  // A server that refuses, or has gone, is not silent either: it is missing, which costs nobody a wait.
  if (!m_timedOut && !stop.stop_requested()) NoteAnswer();
  if (m_timedOut) s_serverSilent = true;
  return answered;
}

void PulseConnection::CatchUp() {
  while (Iterate(std::chrono::milliseconds::zero()) > 0) {
  }
}

bool PulseConnection::Await(pa_operation* operation, const std::stop_token& stop, Timeout timeout) {
  if (!operation) return false;
  const auto hasEnded = [operation] { return pa_operation_get_state(operation) != PA_OPERATION_RUNNING; };
  if (!AwaitServer(hasEnded, timeout, stop)) pa_operation_cancel(operation);
  const bool completed = pa_operation_get_state(operation) == PA_OPERATION_DONE;
  pa_operation_unref(operation);
  return completed;
}

void PulseConnection::Wake() {
  m_woken = true;
  if (m_loop) pa_mainloop_wakeup(m_loop);
}

int PulseConnection::Iterate(Timeout timeout) {
  const int microseconds = timeout ? static_cast<int>(std::chrono::microseconds(*timeout).count()) : -1;
  if (!m_loop || pa_mainloop_prepare(m_loop, microseconds) < 0) return -1;
  // Preparing swallows a wake-up that came after the caller looked at its condition.
  if (m_woken.exchange(false)) pa_mainloop_wakeup(m_loop);
  return pa_mainloop_poll(m_loop) < 0 ? -1 : pa_mainloop_dispatch(m_loop);
}

}  // namespace HALVORAN_AUDIO
