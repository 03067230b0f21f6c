#include "libs/halvoran-shm/src/BusGuard.h"

#include <pthread.h>
#include <ucontext.h>

#include <atomic>
#include <csetjmp>
#include <csignal>

namespace HALVORAN_SHM {
namespace {

/// The region that this thread is touching, and where to go on if it faults.
struct Guard {
  sigjmp_buf* resume = nullptr;
  uintptr_t begin = 0;
  uintptr_t end = 0;
};

// The handler reads it, so it must be there without a call that could allocate: initial-exec TLS is.
constinit thread_local Guard t_guard __attribute__((tls_model("initial-exec")));

constinit struct sigaction g_previous {};

void HandOn(int signal, siginfo_t* info, void* context) {
  if ((g_previous.sa_flags & SA_SIGINFO) != 0) {
    g_previous.sa_sigaction(signal, info, context);
  } else if (g_previous.sa_handler != SIG_DFL && g_previous.sa_handler != SIG_IGN) {
    g_previous.sa_handler(signal);
  } else {
    // A fault that is not ours ends the process: on return the access runs again, this time to the default
    // action. A signal that somebody sent is sent again.
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigaction(signal, &fallback, nullptr);
    if (info->si_code <= 0) raise(signal);
  }
}

void OnBus(int signal, siginfo_t* info, void* context) {
  const Guard& guard = t_guard;
  const auto address = reinterpret_cast<uintptr_t>(info->si_addr);
  if (guard.resume != nullptr && info->si_code > 0 && address >= guard.begin && address < guard.end) {
    // The jump leaves the handler without the return that would restore the mask of the faulting code, so
    // it is restored here. The guard need not save it then: that would be a system call per copy.
    pthread_sigmask(SIG_SETMASK, &static_cast<const ucontext_t*>(context)->uc_sigmask, nullptr);
    siglongjmp(*guard.resume, 1);
  }
  HandOn(signal, info, context);
}

bool Install() {
  sigaction(SIGBUS, nullptr, &g_previous);
  struct sigaction action {};
  action.sa_sigaction = OnBus;
  action.sa_flags = SA_SIGINFO;
  sigemptyset(&action.sa_mask);
  return sigaction(SIGBUS, &action, nullptr) == 0;
}

}  // namespace

bool TouchGuarded(const void* begin, size_t size, void (*touch)(void*), void* context) {
  static const bool installed = Install();
  if (!installed) {
    touch(context);
    return true;
  }

  const Guard outer = t_guard;
  sigjmp_buf resume;
  if (sigsetjmp(resume, /*savemask=*/0) != 0) {
    t_guard = outer;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    return false;
  }
  const auto start = reinterpret_cast<uintptr_t>(begin);
  t_guard = {.resume = &resume, .begin = start, .end = start + size};
  std::atomic_signal_fence(std::memory_order_seq_cst);
  touch(context);
  std::atomic_signal_fence(std::memory_order_seq_cst);
  t_guard = outer;
  return true;
}

}  // namespace HALVORAN_SHM
