#include "libs/halvoran-common/src/FatalSignals.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "libs/halvoran-common/src/SignalSafeText.h"
#include "platform/base/include/UniqueFd.h"

namespace HALVORAN_COMMON {

void FatalSignalLink::Install(Handler handler) {
  struct sigaction action {};
  action.sa_sigaction = handler;
  action.sa_flags = SA_SIGINFO;
  sigemptyset(&action.sa_mask);

  for (const auto& [number, name] : kSignals) {
    Slot& slot = m_slots[number];
    if (slot.linked.exchange(true)) continue;
    if (sigaction(number, &action, &slot.old_action) != 0) {
      std::perror((std::string("sigaction - ") + name).c_str());
      slot.linked = false;
    }
  }
}

void FatalSignalLink::Handle(int signal, const siginfo_t* info) {
  const int savedErrno = errno;
  const pid_t self = gettid();
  pid_t worker = 0;
  if (m_workingThread.compare_exchange_strong(worker, self)) {
    if (m_slots[signal].linked) m_work(signal);
    exitWithDefaultSignalHandler(signal);
    m_workingThread = 0;
  } else {
    // Only the first arrival works: it may end the process while a second is halfway through the same file.
    while (worker != self && m_workingThread != 0) poll(nullptr, 0, 1);
    exitWithDefaultSignalHandler(signal);
  }
  // Unlike a fault, an abort does not come again: abort() would go straight to the default action and pass
  // over the other links. The signal is blocked here, so it arrives when this handler has returned.
  if (signal == SIGABRT && info->si_code == SI_TKILL && info->si_pid == getpid()) raise(SIGABRT);
  errno = savedErrno;
}

void FatalSignalLink::exitWithDefaultSignalHandler(int signal) {
  if (signal != SIGINT) {
    SignalSafeText<96> line;
    line << "\n\nexitWithDefaultSignalHandler:" << m_exitMark << ". Exiting due to signal , " << signal
         << "   \n\n";
    platform::WriteAll(STDERR_FILENO, line.View());
  }
  Slot& slot = m_slots[signal];
  sigaction(signal, &slot.old_action, nullptr);
  slot.linked = false;
}

}  // namespace HALVORAN_COMMON
