#include "platform/engine-kit/linux/Rendezvous.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>

#include "platform/base/include/PrivatePlace.h"

namespace platform::engine_kit {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

[[noreturn]] void Fail(const fs::path& path, int error = errno) {
  throw std::system_error(error, std::generic_category(), path.string());
}

/// FNV-1a, in hexadecimal.
std::string Digest(const std::string& text) {
  uint64_t hash = 0xcbf29ce484222325;
  for (const unsigned char byte : text) hash = (hash ^ byte) * 0x100000001b3;
  char digits[17];
  std::snprintf(digits, sizeof digits, "%016" PRIx64, hash);
  return digits;
}

/// Holds a folder's lock. The folder is made if need be, and refused unless it is ours alone.
class FolderLock {
 public:
  explicit FolderLock(const fs::path& folder) {
    mkdir(folder.c_str(), 0700);
    m_folder = UniqueFd(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat status {};
    if (!m_folder || fstat(m_folder.Get(), &status) != 0) Fail(folder);
    if (status.st_uid != geteuid() || (status.st_mode & 077) != 0) Fail(folder, EACCES);

    // A turn takes moments, but a process that is stopped in it must not hang the others.
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (flock(m_folder.Get(), LOCK_EX | LOCK_NB) != 0) {
      if (std::chrono::steady_clock::now() > deadline) Fail(folder);
      std::this_thread::sleep_for(1ms);
    }
  }
  // Closing alone would leave the lock with a child that was forked meanwhile.
  ~FolderLock() { flock(m_folder.Get(), LOCK_UN); }

 private:
  UniqueFd m_folder;
};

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

/// Nothing when nobody answers. What a killed participant left behind is cleared away.
UniqueFd Call(const fs::path& path) {
  int error = 0;
  UniqueFd fd = OpenSocket(path, connect, error);
  if (error == ECONNREFUSED) unlink(path.c_str());
  return fd;
}

bool IsOurUser(const UniqueFd& connection) {
  ucred peer{};
  socklen_t size = sizeof peer;
  return getsockopt(connection.Get(), SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == geteuid();
}

}  // namespace

fs::path Rendezvous::DefaultFolder() {
  // A name in a folder that others may write could be taken first by another user, which would keep us out.
  if (std::optional<fs::path> folder = PrivatePlace("halvoran-meetings")) return *std::move(folder);
  // The last resort, which is refused if another user made it.
  return "/tmp/halvoran-meetings-" + std::to_string(geteuid());
}

Rendezvous::Rendezvous(const fs::path& folder, const Hello& self) {
  const std::string prefix = Digest(Digest(self.appId) + self.channel) + "-";
  m_address = folder / (prefix + Digest(self.uid));

  const FolderLock lock(folder);
  if (Call(m_address)) Fail(m_address, EADDRINUSE);
  for (const fs::path& other : fs::directory_iterator(folder)) {
    UniqueFd connection = Call(other);  // in other channels too, which nobody may ever join again
    if (connection && other.filename().native().starts_with(prefix)) {
      m_called.push_back(std::move(connection));
    }
  }

  int error = 0;
  m_listener = OpenSocket(m_address, bind, error);
  if (!m_listener) Fail(m_address, error);
  if (listen(m_listener.Get(), SOMAXCONN) != 0) Fail(m_address);
}

// The listener closes only afterwards, so nobody can have taken the name over.
Rendezvous::~Rendezvous() { unlink(m_address.c_str()); }

std::vector<UniqueFd> Rendezvous::TakeConnections() {
  std::vector<UniqueFd> connections = std::exchange(m_called, {});
  while (UniqueFd caller{accept4(Listener(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC)}) {
    connections.push_back(std::move(caller));
  }
  std::erase_if(connections, [](const UniqueFd& connection) { return !IsOurUser(connection); });
  return connections;
}

}  // namespace platform::engine_kit
