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

/// One link in the process's chain of handlers for `kSignals`.
///
/// A link does its work, puts back the action that it had replaced, and returns. A fault then recurs and
/// reaches the next link, down to the default action. A signal sent from outside is consumed, and the next
/// one reaches the next link. A link is a `constinit` static, since it is in use until the process is gone.
class FatalSignalLink {
 public:
  using Handler = void (*)(int signal, siginfo_t* info, void* context);

  /// `work` runs in signal context, on one thread at a time. `exitMark` tells the links' exit lines apart.
  constexpr FatalSignalLink(void (*work)(int signal), int exitMark) : m_work(work), m_exitMark(exitMark) {}

  /// Joins the chain of each signal that the link is not already part of, so the chain never loops.
  /// `handler` is a function that calls `Handle` on this link.
  void Install(Handler handler);

  void Handle(int signal, const siginfo_t* info);

 private:
  struct Slot {
    std::atomic<bool> linked = false;
    struct sigaction old_action {};
  };

  void exitWithDefaultSignalHandler(int signal);

  void (*m_work)(int);
  int m_exitMark;
  std::array<Slot, NSIG> m_slots{};
  std::atomic<pid_t> m_workingThread = 0;
};

}  // namespace HALVORAN_COMMON
