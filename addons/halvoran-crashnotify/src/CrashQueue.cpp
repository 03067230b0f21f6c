#include "addons/halvoran-crashnotify/src/CrashQueue.h"

#include <sys/msg.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>

namespace HALVORAN_CRASHNOTIFY {
namespace {

constexpr const char* SERVER_CRASH_NOTIFY_STRING = "halvoran-server-crash";
constexpr int kProjectId = 4665;
constexpr mode_t kOwnerOnly = 0600;
constexpr long kNoticeType = 1;

struct CrashMessage {
  long type = kNoticeType;
  std::array<char, 24> text{};
};

}  // namespace

std::optional<CrashQueue> CrashQueue::Open() {
  // There is usually no such file. The -1 that ftok then answers is the key that all peers share.
  const int id = msgget(ftok(SERVER_CRASH_NOTIFY_STRING, kProjectId), IPC_CREAT | kOwnerOnly);
  msqid_ds status{};
  if (id < 0 || msgctl(id, IPC_STAT, &status) != 0) return std::nullopt;
  if (status.msg_perm.uid != geteuid() || status.msg_perm.cuid != geteuid()) return std::nullopt;

  if (status.msg_perm.mode != kOwnerOnly) {
    status.msg_perm.mode = kOwnerOnly;
    if (msgctl(id, IPC_SET, &status) != 0) return std::nullopt;
  }
  return CrashQueue(id);
}

void CrashQueue::Send() const {
  CrashMessage message;
  std::to_chars(message.text.begin(), message.text.end(), getpid());
  msgsnd(m_id, &message, message.text.size(), IPC_NOWAIT);
}

bool CrashQueue::Receive() const {
  CrashMessage message;
  while (msgrcv(m_id, &message, message.text.size(), kNoticeType, 0) < 0) {
    if (errno != EINTR) return false;
  }
  return true;
}

void CrashQueue::Remove() const { msgctl(m_id, IPC_RMID, nullptr); }

}  // namespace HALVORAN_CRASHNOTIFY
