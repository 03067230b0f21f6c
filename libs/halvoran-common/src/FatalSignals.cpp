#include "libs/halvoran-common/src/FatalSignals.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "libs/halvoran-common/src/SignalSafeText.h"
#include "platform/base/include/UniqueFd.h"

namespace HALVORAN_COMMON {
namespace {

/// The two signals whose mask marks a link's action. Nothing else in a client uses them.
bool IsMarkSignal(int signal) { return signal == SIGRTMAX - 2 || signal == SIGRTMAX - 5; }

sigset_t MarkMask() {
  sigset_t mask;
  sigemptyset(&mask);
  sigaddset(&mask, SIGRTMAX - 2);
  sigaddset(&mask, SIGRTMAX - 5);
  return mask;
}

}  // namespace

bool FatalSignalLink::IsLink(const struct sigaction& action) {
  if ((action.sa_flags & SA_SIGINFO) == 0 || action.sa_sigaction == nullptr) return false;
  for (int signal = 1; signal < NSIG; ++signal) {
    if ((sigismember(&action.sa_mask, signal) == 1) != IsMarkSignal(signal)) return false;
  }
  return true;
}

void FatalSignalLink::Install(Handler handler) {
  struct sigaction action {};
  action.sa_sigaction = handler;
  action.sa_flags = SA_SIGINFO;
  action.sa_mask = MarkMask();

  for (const auto& [number, name] : kSignals) {
    Slot& slot = m_slots[number];
    if (slot.linked.exchange(true)) continue;
    if (sigaction(number, &action, &slot.old_action) != 0) {
      std::perror((std::string("sigaction - ") + name).c_str());
      slot.linked = false;
    }
  }
}

void FatalSignalLink::Handle(int signal, siginfo_t* info, void* context) {
  const int savedErrno = errno;
  if (signal == SIGINT || signal == SIGTERM) {
    HandleStop(signal, info, context);
  } else {
    HandleFault(signal, info);
  }
  errno = savedErrno;
}

void FatalSignalLink::HandleFault(int signal, const siginfo_t* info) {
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
  // A signal that no instruction caused, sent by kill or raised by abort(), does not come again as a fault
  // does: the process would go on, and abort() would go straight to the default action and pass over the
  // other links. So it is raised again; it is blocked here, so it arrives when this handler has returned.
  if (info->si_code <= 0) raise(signal);
}

void FatalSignalLink::HandleStop(int signal, siginfo_t* info, void* context) {
  const pid_t self = gettid();
  bool waited = false;
  for (pid_t worker = 0; !m_workingThread.compare_exchange_strong(worker, self); worker = 0) {
    if (worker == self) return;  // arrived during this link's own work on this thread, which flushes anyway
    waited = true;
    poll(nullptr, 0, 1);
  }
  Slot& slot = m_slots[signal];
  const bool linked = slot.linked.exchange(false);
  if (linked) {
    m_work(signal);
    WriteExitLine(signal);
    if (IsLink(slot.old_action)) {
      slot.old_action.sa_sigaction(signal, info, context);
    } else {
      sigaction(signal, &slot.old_action, nullptr);
    }
  }
  m_workingThread = 0;
  // It came while another thread handled the first one, so it is the next one: it goes to the action that is
  // there now.
  if (!linked && waited) kill(getpid(), signal);
}

void FatalSignalLink::WriteExitLine(int signal) const {
  if (signal == SIGINT) return;
  SignalSafeText<96> line;
  line << "\n\nexitWithDefaultSignalHandler:" << m_exitMark << ". Exiting due to signal , " << signal
       << "   \n\n";
  platform::WriteAll(STDERR_FILENO, line.View());
}

void FatalSignalLink::exitWithDefaultSignalHandler(int signal) {
  WriteExitLine(signal);
  Slot& slot = m_slots[signal];
  sigaction(signal, &slot.old_action, nullptr);
  slot.linked = false;
}

}  // namespace HALVORAN_COMMON
