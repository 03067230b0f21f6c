#pragma once

#include <sys/types.h>

#include <array>
#include <atomic>
#include <csignal>

namespace HALVORAN_COMMON {

struct FatalSignal {
  int number;
  const char* name;
};

inline constexpr std::array<FatalSignal, 6> kSignals{{{SIGINT, "SIGINT"},
                                                      {SIGILL, "SIGILL"},
                                                      {SIGABRT, "SIGABRT"},
                                                      {SIGFPE, "SIGFPE"},
                                                      {SIGSEGV, "SIGSEGV"},
                                                      {SIGTERM, "SIGTERM"}}};

/// One link in the process's chain of handlers for `kSignals`. Every deliverable that logs or leaves crash
/// logs has links of its own, each one a `constinit` static, since it is in use until the process is gone.
///
/// A fault or an abort: the link does its work, puts back the action that it had replaced, and returns. The
/// fault recurs and reaches the next link, and so on down to the default action. A fault signal that no
/// instruction caused (sent by kill, or raised) is raised again instead, so it takes the same way.
///
/// SIGINT or SIGTERM, a request to stop: the process consumes the first one, however many links it has. The
/// link on top does its work and calls the link below it, which does the same, down to the last link, which
/// puts back the action that was there before any link: the default, or the host's own handler. So every
/// deliverable flushes its logs once, and the next such signal reaches that action.
///
/// Each deliverable has its own copy of this code, so links cannot know each other by address, and they share
/// no memory. What they do share is the installed action itself: a link installs its handler with a mark, a
/// blocked-signal mask of exactly `kMarkSignals()`, and a handler saved with that mark is taken for another
/// link. The mark is read with the action that it belongs to, so it cannot go stale, and blocking two spare
/// real-time signals while a link runs changes nothing for anybody.
class FatalSignalLink {
 public:
  using Handler = void (*)(int signal, siginfo_t* info, void* context);

  /// `work` runs in signal context, on one thread at a time. `exitMark` tells the links' exit lines apart.
  constexpr FatalSignalLink(void (*work)(int signal), int exitMark) : m_work(work), m_exitMark(exitMark) {}

  /// Joins the chain of each signal that the link is not already part of, so the chain never loops.
  /// `handler` is a function that calls `Handle` on this link.
  void Install(Handler handler);

  void Handle(int signal, siginfo_t* info, void* context);

  /// Whether `action` is that of a link, of this deliverable or another.
  static bool IsLink(const struct sigaction& action);

 private:
  struct Slot {
    std::atomic<bool> linked = false;
    struct sigaction old_action {};
  };

  void HandleFault(int signal, const siginfo_t* info);
  void HandleStop(int signal, siginfo_t* info, void* context);
  void WriteExitLine(int signal) const;
  void exitWithDefaultSignalHandler(int signal);

  void (*m_work)(int);
  int m_exitMark;
  std::array<Slot, NSIG> m_slots{};
  std::atomic<pid_t> m_workingThread = 0;
};

}  // namespace HALVORAN_COMMON
