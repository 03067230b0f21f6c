#include "addons/halvoran-crashnotify/src/CrashQueue.h"

#include <sys/msg.h>
#include <sys/stat.h>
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
constexpr size_t kNoticeSize = 24;

/// The first byte of a key that comes from the uid; `ftok` gives its keys the low byte of the project id.
constexpr key_t kUserKeyBase = key_t{0x48} << 24;
/// Keys that a user may try in turn, so that another user who took the first cannot silence this one.
constexpr key_t kUserKeys = 4;

struct CrashMessage {
  long type = kNoticeType;
  std::array<char, kNoticeSize> text{};
};

/// Room for more than a notice, so that a longer message shows as one and is dropped.
struct AnyMessage {
  long type = 0;
  std::array<char, 256> text{};
};

/// A file of that name in the working directory, when it is ours, keys a queue of its own (for instance
/// for each of several installations). Without one, the key comes from the uid.
key_t FileKey() {
  struct stat status {};
  if (stat(SERVER_CRASH_NOTIFY_STRING, &status) != 0 || status.st_uid != geteuid()) return -1;
  return ftok(SERVER_CRASH_NOTIFY_STRING, kProjectId);
}

key_t UserKey(key_t turn) {
  return kUserKeyBase | static_cast<key_t>(((geteuid() & 0x3fffff) << 2) | static_cast<uid_t>(turn));
}

/// The queue of `key`, made for us alone if it is missing. -1 when it is another user's.
int OpenOwn(key_t key) {
  const int id = msgget(key, IPC_CREAT | kOwnerOnly);
  msqid_ds status{};
  if (id < 0 || msgctl(id, IPC_STAT, &status) != 0) return -1;
  if (status.msg_perm.uid != geteuid() || status.msg_perm.cuid != geteuid()) return -1;

  if (status.msg_perm.mode != kOwnerOnly) {
    status.msg_perm.mode = kOwnerOnly;
    if (msgctl(id, IPC_SET, &status) != 0) return -1;
  }
  return id;
}

}  // namespace

std::optional<CrashQueue> CrashQueue::Open() {
  if (const key_t key = FileKey(); key != -1) {
    const int id = OpenOwn(key);
    return id < 0 ? std::nullopt : std::optional(CrashQueue(id));
  }
  // Senders and receivers go through the keys in the same order and stop at the same first one of ours.
  for (key_t turn = 0; turn < kUserKeys; ++turn) {
    if (const int id = OpenOwn(UserKey(turn)); id >= 0) return CrashQueue(id);
  }
  return std::nullopt;
}

void CrashQueue::Send() const {
  CrashMessage message;
  std::to_chars(message.text.begin(), message.text.end(), getpid());
  msgsnd(m_id, &message, message.text.size(), IPC_NOWAIT);
}

bool CrashQueue::Receive() const {
  for (;;) {
    AnyMessage message;
    const ssize_t size = msgrcv(m_id, &message, message.text.size(), 0, MSG_NOERROR);
    if (size < 0 && errno != EINTR) return false;
    // Anything else, of another type or size, would otherwise stay at the head of the queue.
    if (size == kNoticeSize && message.type == kNoticeType) return true;
  }
}

void CrashQueue::Remove() const { msgctl(m_id, IPC_RMID, nullptr); }

}  // namespace HALVORAN_CRASHNOTIFY
