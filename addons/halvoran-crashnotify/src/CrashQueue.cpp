#include "addons/halvoran-crashnotify/src/CrashQueue.h"

#include <fcntl.h>
#include <sys/msg.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdint>
#include <string_view>

#include "libs/halvoran-common/src/SignalSafeText.h"
#include "platform/base/include/PrivatePlace.h"
#include "platform/base/include/UniqueFd.h"

namespace HALVORAN_CRASHNOTIFY {
namespace {

constexpr const char* SERVER_CRASH_NOTIFY_STRING = "halvoran-server-crash";
constexpr int kProjectId = 4665;
constexpr mode_t kOwnerOnly = 0600;
constexpr long kNoticeType = 1;
constexpr size_t kNoticeSize = 24;

/// The file of the secret, in the user's private place.
constexpr std::string_view kSecretName = "halvoran-crash-notify";
/// The digits of the secret in its file, which end with a line feed.
constexpr size_t kSecretDigits = 8;
/// Fresh secrets that a process tries in turn while each one's queue is another user's.
constexpr int kRenewals = 4;

struct CrashMessage {
  long type = kNoticeType;
  std::array<char, kNoticeSize> text{};
};

/// Room for more than a notice, so that a longer message shows as one and is dropped.
struct AnyMessage {
  long type = 0;
  std::array<char, 256> text{};
};

using Text = HALVORAN_COMMON::SignalSafeText<NAME_MAX>;

/// The folder of the secret and the secret's name in it, set once by `Prepare` and read by signal handlers.
constinit std::atomic<int> g_secretFolder = -1;
constinit std::array<char, kSecretName.size() + 2> g_secretName{};
constinit std::atomic<bool> g_toldNoQueue = false;

void TellNoQueue(std::string_view reason, int error = 0) {
  if (g_toldNoQueue.exchange(true)) return;
  HALVORAN_COMMON::SignalSafeText<160> line;
  line << "crash notify: no queue for crash notices, " << reason;
  if (error != 0) line << " (errno " << error << ")";
  platform::WriteAll(STDERR_FILENO, (line << "\n").View());
}

/// A file of that name in the working directory, when it is ours, keys a queue of its own (for instance
/// for each of several installations). Without one, the key comes from the secret alone.
key_t FileKey() {
  struct stat status {};
  if (stat(SERVER_CRASH_NOTIFY_STRING, &status) != 0 || status.st_uid != geteuid()) return -1;
  return ftok(SERVER_CRASH_NOTIFY_STRING, kProjectId);
}

/// The secret, when its file is one of ours that nobody else may read.
std::optional<uint32_t> ReadSecret(int folder) {
  const platform::UniqueFd file(
      openat(folder, g_secretName.data(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  struct stat status {};
  if (!file || fstat(file.Get(), &status) != 0 || !S_ISREG(status.st_mode) || status.st_uid != geteuid() ||
      (status.st_mode & 077) != 0) {
    return std::nullopt;
  }
  std::array<char, kSecretDigits> digits{};
  const ssize_t size = read(file.Get(), digits.data(), digits.size());
  uint32_t secret = 0;
  const auto [end, error] = std::from_chars(digits.begin(), digits.end(), secret, 16);
  if (size != static_cast<ssize_t>(digits.size()) || error != std::errc() || end != digits.end()) {
    return std::nullopt;
  }
  return secret;
}

/// Puts a fresh secret in place: in place of the present one with `replace`, otherwise only where there is
/// none, since another process may have made one first. Written whole beside it, so nobody reads half.
void WriteSecret(int folder, bool replace) {
  uint32_t secret = 0;
  if (getrandom(&secret, sizeof secret, 0) != static_cast<ssize_t>(sizeof secret)) return;
  std::array<char, kSecretDigits + 1> text{};
  for (size_t digit = 0; digit < kSecretDigits; ++digit) {
    text[digit] = "0123456789abcdef"[(secret >> (4 * (kSecretDigits - 1 - digit))) & 0xf];
  }
  text.back() = '\n';

  Text draft;
  draft << g_secretName.data() << "." << getpid();
  unlinkat(folder, draft.CString(), 0);  // left by a process of the same id that died halfway
  platform::UniqueFd file(
      openat(folder, draft.CString(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kOwnerOnly));
  if (!file) return;
  const bool written = platform::WriteAll(file.Get(), {text.data(), text.size()});
  file = platform::UniqueFd();
  if (written) {
    if (replace) {
      renameat(folder, draft.CString(), folder, g_secretName.data());
    } else {
      linkat(folder, draft.CString(), folder, g_secretName.data(), 0);
    }
  }
  unlinkat(folder, draft.CString(), 0);
}

/// The queue of `key`, made for us alone if it is missing. -1 otherwise, with `error` EACCES when it is
/// another user's.
int OpenOwn(key_t key, int& error) {
  const int id = msgget(key, IPC_CREAT | kOwnerOnly);
  msqid_ds status{};
  if (id < 0 || msgctl(id, IPC_STAT, &status) != 0) {
    error = errno;
    return -1;
  }
  if (status.msg_perm.uid != geteuid() || status.msg_perm.cuid != geteuid()) {
    error = EACCES;
    return -1;
  }
  if (status.msg_perm.mode != kOwnerOnly) {
    status.msg_perm.mode = kOwnerOnly;
    if (msgctl(id, IPC_SET, &status) != 0) {
      error = errno;
      return -1;
    }
  }
  return id;
}

}  // namespace

void CrashQueue::Prepare() {
  if (g_secretFolder >= 0) return;
  const std::optional<std::filesystem::path> place = platform::PrivatePlace(kSecretName);
  if (!place || place->filename().native().size() >= g_secretName.size()) return;
  platform::UniqueFd folder(
      open(place->parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  struct stat status {};
  if (!folder || fstat(folder.Get(), &status) != 0 || status.st_uid != geteuid()) return;
  place->filename().native().copy(g_secretName.data(), g_secretName.size() - 1);
  g_secretFolder = folder.Release();
}

std::optional<CrashQueue> CrashQueue::Open() {
  const int folder = g_secretFolder;
  if (folder < 0) {
    TellNoQueue("since the user has no private folder for its key");
    return std::nullopt;
  }
  const key_t fileKey = FileKey();
  for (int renewal = 0; renewal <= kRenewals; ++renewal) {
    std::optional<uint32_t> secret = ReadSecret(folder);
    if (!secret) {
      WriteSecret(folder, /*replace=*/false);
      secret = ReadSecret(folder);
    }
    if (!secret) {
      TellNoQueue("since its key cannot be kept");
      return std::nullopt;
    }
    // IPC_PRIVATE, the one key that names no queue, is as good as taken.
    if (const key_t key = static_cast<key_t>(*secret) ^ fileKey; key != IPC_PRIVATE) {
      int error = 0;
      if (const int id = OpenOwn(key, error); id >= 0) return CrashQueue(id);
      if (error != EACCES) {
        TellNoQueue("since the system gives none", error);
        return std::nullopt;
      }
    }
    // Another user holds the queue, by chance or because the key got out: a fresh secret gives every process
    // of the user another.
    WriteSecret(folder, /*replace=*/true);
  }
  TellNoQueue("since every key that it took was another user's");
  return std::nullopt;
}

void CrashQueue::Send() const {
  CrashMessage message;
  std::to_chars(message.text.begin(), message.text.end(), getpid());
  msgsnd(m_id, &message, message.text.size(), IPC_NOWAIT);
}

bool CrashQueue::Receive(const std::atomic<bool>& stop) const {
  while (!stop) {
    AnyMessage message;
    const ssize_t size = msgrcv(m_id, &message, message.text.size(), 0, MSG_NOERROR);
    if (size < 0 && errno != EINTR) return false;
    // Anything else, of another type or size, would otherwise stay at the head of the queue.
    if (size == kNoticeSize && message.type == kNoticeType) return true;
  }
  return false;
}

void CrashQueue::Drain() const {
  AnyMessage message;
  while (msgrcv(m_id, &message, message.text.size(), 0, MSG_NOERROR | IPC_NOWAIT) >= 0) {
  }
}

}  // namespace HALVORAN_CRASHNOTIFY
