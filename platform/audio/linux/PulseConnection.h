#pragma once

#include <pulse/context.h>
#include <pulse/mainloop.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <optional>
#include <stop_token>

namespace HALVORAN_AUDIO {

/// A connection to the sound server that has no thread: whoever waits on it runs its event loop, and
/// libpulse's callbacks with it. One thread uses it at a time. Every wait ends early when its stop token is
/// triggered.
class PulseConnection {
 public:
  using Timeout = std::optional<std::chrono::milliseconds>;

  /// How long a server may take to answer before it counts as gone.
  static constexpr std::chrono::milliseconds kAnswerTimeout{5000};
  /// How often a missing server or device is looked for.
  static constexpr std::chrono::milliseconds kRetryInterval{500};

  PulseConnection() = default;
  PulseConnection(const PulseConnection&) = delete;
  PulseConnection& operator=(const PulseConnection&) = delete;
  ~PulseConnection();

  /// Connects unless connected already. Never starts a server. An attempt that ran out of time is left
  /// pending rather than made again, so a server that does not answer costs one time-out: until it answers,
  /// or fails, this answers false at once.
  bool Connect(const std::stop_token& stop = {});
  bool IsConnected() const;

  /// Whether the last wait ended because its time ran out.
  bool TimedOut() const { return m_timedOut; }

  /// Whether the last attempt reached a server that does not admit this user.
  bool WasRefused() const { return m_refused; }

  /// Valid while connected.
  pa_context* Context() const { return m_context; }

  /// Handles events until `done` holds, and answers whether it does.
  bool RunUntil(const std::function<bool()>& done, Timeout timeout, const std::stop_token& stop = {});

  /// Handles all events that have piled up, and waits for no further one.
  void CatchUp();

  /// Waits for `operation`, which may be null, and releases it. Its callback never runs afterwards.
  bool Await(pa_operation* operation, const std::stop_token& stop = {}, Timeout timeout = kAnswerTimeout);

  /// Makes a wait look at its condition again. Any thread may call this.
  void Wake();

 private:
  void Disconnect();
  bool IsConnecting() const;
  /// The number of events handled; negative on failure.
  int Iterate(Timeout timeout);

  pa_mainloop* const m_loop = pa_mainloop_new();
  pa_context* m_context = nullptr;
  bool m_refused = false;
  bool m_timedOut = false;
  std::atomic<bool> m_woken = false;
};

}  // namespace HALVORAN_AUDIO
