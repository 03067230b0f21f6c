#include "platform/engine-kit/linux/Rendezvous.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <system_error>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/base/include/OwnFolder.h"
#include "platform/base/include/PrivatePlace.h"

namespace platform::engine_kit {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

[[noreturn]] void Fail(const std::string& what, int error = errno) {
  throw std::system_error(error, std::generic_category(), what);
}

/// FNV-1a, in hexadecimal.
std::string Digest(const std::string& text) {
  uint64_t hash = 0xcbf29ce484222325;
  for (const unsigned char byte : text) hash = (hash ^ byte) * 0x100000001b3;
  char digits[17];
  std::snprintf(digits, sizeof digits, "%016" PRIx64, hash);
  return digits;
}

/// Opens `folder`, made if need be, and refuses it unless it is ours alone, on a way that nobody else may
/// change: whoever may rename an entry of a folder above it could put any folder of ours in its place. What
/// is done in it afterwards is done through this descriptor, so that a folder put in its place is never used
/// unchecked.
UniqueFd OpenOwnFolder(const fs::path& folder) {
  if (!folder.is_absolute()) throw std::system_error(ENOENT, std::generic_category(), "our user has no home");
  const auto refuse = [&](FolderTrust trust) {
    if (trust == FolderTrust::kMissing) Fail(folder, ENOENT);
    Fail(folder.string() + " or a folder above it " + std::string(Describe(trust)), EACCES);
  };
  // A link above it is followed only when nobody else could turn it elsewhere; the folder itself is no link.
  if (const FolderTrust trust = CheckOwnFolder(folder.parent_path()); trust != FolderTrust::kOwn) {
    refuse(trust);
  }
  std::error_code error;
  const fs::path resolved = fs::weakly_canonical(folder.parent_path(), error) / folder.filename();
  UniqueFd way;
  if (error) refuse(FolderTrust::kMissing);
  if (const FolderTrust trust = platform::OpenOwnFolder(resolved.c_str(), /*make=*/true, way);
      trust != FolderTrust::kOwn) {
    refuse(trust);
  }

  UniqueFd fd(openat(way.Get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  struct stat status {};
  if (!fd || fstat(fd.Get(), &status) != 0) Fail(folder);
  if (status.st_uid != geteuid()) Fail(folder.string() + " belongs to another user", EACCES);
  if ((status.st_mode & 077) != 0) Fail(folder.string() + " is open to other users", EACCES);
  return fd;
}

/// Whether `name` has the form that a participant's socket is given: two digests joined by a dash.
bool IsParticipantName(std::string_view name) {
  constexpr size_t kDigits = 16;
  const auto isDigest = [](std::string_view digits) {
    return digits.size() == kDigits && std::ranges::all_of(digits, [](char c) {
             return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
  };
  return name.size() == 2 * kDigits + 1 && name[kDigits] == '-' && isDigest(name.substr(0, kDigits)) &&
         isDigest(name.substr(kDigits + 1));
}

/// Holds a folder's lock.
class FolderLock {
 public:
  FolderLock(const fs::path& folder, const UniqueFd& fd, std::chrono::milliseconds patience)
      : m_fd(fd.Get()) {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
      if (errno != EWOULDBLOCK || std::chrono::steady_clock::now() >= deadline) Fail(folder);
      std::this_thread::sleep_for(1ms);
    }
  }
  // Closing alone would leave the lock with a child that was forked meanwhile.
  ~FolderLock() { flock(m_fd, LOCK_UN); }
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

 private:
  int m_fd;
};

/// The name by which a socket's address reaches `name` in the folder of `folder`, whatever lies at its path
/// now.
fs::path Within(const UniqueFd& folder, const std::string& name) {
  return "/proc/self/fd/" + std::to_string(folder.Get()) + "/" + name;
}

/// Makes a socket and lets `attach`, which is bind or connect, tie it to `path`.
UniqueFd OpenSocket(const fs::path& path, decltype(&connect) attach, int& error) {
  sockaddr_un address{.sun_family = AF_UNIX, .sun_path = {}};
  if (path.native().size() >= sizeof address.sun_path) Fail(path, ENAMETOOLONG);
  path.native().copy(address.sun_path, sizeof address.sun_path);

  UniqueFd fd(socket(AF_UNIX, SOCK_SEQPACKET | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
  if (!fd) Fail(path);
  if (attach(fd.Get(), reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) return fd;
  error = errno;
  return {};
}

/// Nothing when nobody answers. What a killed participant left behind is cleared away. Only a socket, and no
/// link to one, is called: any other entry of the folder is the user's, and is left alone.
UniqueFd Call(const UniqueFd& folder, const std::string& name) {
  struct stat status {};
  if (fstatat(folder.Get(), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISSOCK(status.st_mode)) {
    return {};
  }
  int error = 0;
  UniqueFd fd = OpenSocket(Within(folder, name), connect, error);
  if (error == ECONNREFUSED) unlinkat(folder.Get(), name.c_str(), 0);
  return fd;
}

/// The names in `folder`, read through its descriptor.
std::vector<std::string> Names(const UniqueFd& folder) {
  std::vector<std::string> names;
  UniqueFd copy(fcntl(folder.Get(), F_DUPFD_CLOEXEC, 0));
  DIR* listing = copy ? fdopendir(copy.Get()) : nullptr;
  if (!listing) return names;
  std::ignore = copy.Release();  // the listing closes it
  rewinddir(listing);
  while (const dirent* entry = readdir(listing)) {
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") names.emplace_back(name);
  }
  closedir(listing);
  return names;
}

bool IsOurUser(const UniqueFd& connection) {
  ucred peer{};
  socklen_t size = sizeof peer;
  return getsockopt(connection.Get(), SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == geteuid();
}

}  // namespace

fs::path Rendezvous::DefaultFolder() { return FolderFor(std::getenv("XDG_RUNTIME_DIR"), UserHome()); }

fs::path Rendezvous::FolderFor(const char* runtime, const fs::path& home) {
  if (runtime && IsPrivateFolder(runtime)) return fs::path(runtime) / "halvoran-meetings";
  // Nowhere else that others may write, such as /tmp, since another user could take any name there first.
  // A home whose entries others may rename is refused when the folder is opened.
  return home.empty() ? home : home / ".halvoran-meetings";
}

Rendezvous::Rendezvous(const fs::path& folder, const Hello& self, const Admission& admit,
                       std::chrono::milliseconds patience)
    : m_folder(OpenOwnFolder(folder)) {
  const std::string prefix = Digest(Digest(self.appId) + self.channel) + "-";
  m_name = prefix + Digest(self.uid);

  const FolderLock lock(folder, m_folder, patience);
  if (Call(m_folder, m_name)) Fail(folder / m_name, EADDRINUSE);
  bool admitting = true;
  size_t probes = 0;
  for (const std::string& other : Names(m_folder)) {
    if (!IsParticipantName(other)) continue;
    if (!other.starts_with(prefix)) {
      // Other channels are called only to clear away what nobody listens on, since nobody may join them
      // again.
      if (probes++ < kMaxProbes) Call(m_folder, other);
      continue;
    }
    if (!admitting) continue;
    UniqueFd connection = Call(m_folder, other);
    if (!connection || !IsOurUser(connection)) continue;
    admitting = !admit || admit(connection);
    if (admitting) m_called.push_back(std::move(connection));
  }

  int error = 0;
  m_listener = OpenSocket(Within(m_folder, m_name), bind, error);
  if (!m_listener) Fail(folder / m_name, error);
  if (listen(m_listener.Get(), SOMAXCONN) != 0) Fail(folder / m_name);
}

// The listener closes only afterwards, so nobody can have taken the name over.
Rendezvous::~Rendezvous() { unlinkat(m_folder.Get(), m_name.c_str(), 0); }

UniqueFd Rendezvous::TakeConnection() {
  if (!m_called.empty()) {
    UniqueFd called = std::move(m_called.front());
    m_called.pop_front();
    return called;
  }
  for (;;) {
    UniqueFd caller(accept4(Listener(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
    if (!caller || IsOurUser(caller)) return caller;
  }
}

}  // namespace platform::engine_kit
