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

  /// Whether a wait of this process has run out of time on the server, which has answered nothing since.
  /// A caller that others wait for then gives it no time (see Budget), so that a silent server costs the
  /// process one time-out, and not one for each connection, or each device object, that meets it.
  static bool IsServerSilent() { return s_serverSilent; }

  /// `timeout`, or no time at all while the server is silent.
  static std::chrono::milliseconds Budget(std::chrono::milliseconds timeout = kAnswerTimeout) {
    return IsServerSilent() ? std::chrono::milliseconds::zero() : timeout;
  }

  /// For an answer that came to a question that nobody waited for.
  static void NoteAnswer() { s_serverSilent = false; }

  /// Connects unless connected already, waiting at most `timeout`. Never starts a server. An attempt that ran
  /// out of time is left pending rather than made again, and the server counts as silent until it answers.
  bool Connect(const std::stop_token& stop = {}, std::chrono::milliseconds timeout = kAnswerTimeout);
  bool IsConnected() const;

  /// Whether the last wait ended because its time ran out.
  bool TimedOut() const { return m_timedOut; }

  /// Whether the last attempt reached a server that does not admit this user.
  bool WasRefused() const { return m_refused; }

  /// Valid while connected.
  pa_context* Context() const { return m_context; }

  /// Handles events until `done` holds, and answers whether it does.
  bool RunUntil(const std::function<bool()>& done, Timeout timeout, const std::stop_token& stop = {});

  /// RunUntil for what the server is to do: when the time runs out first, the server counts as silent, and
  /// when `done` comes, as answering.
  bool AwaitServer(const std::function<bool()>& done, Timeout timeout, const std::stop_token& stop = {});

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

  /// The same server for every connection of the process, which follows its environment.
  static constinit inline std::atomic<bool> s_serverSilent = false;

  pa_mainloop* const m_loop = pa_mainloop_new();
  pa_context* m_context = nullptr;
  bool m_refused = false;
  bool m_timedOut = false;
  std::atomic<bool> m_woken = false;
};

}  // namespace HALVORAN_AUDIO
