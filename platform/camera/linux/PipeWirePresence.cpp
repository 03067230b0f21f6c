#include "platform/camera/linux/PipeWirePresence.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>

#include <cstdlib>
#include <tuple>

#include "platform/base/include/FixedText.h"
#include "platform/base/include/OwnFiles.h"
#include "platform/base/include/ThreadName.h"

namespace platform::camera {
namespace {

constexpr std::chrono::seconds kRetryPeriod{1};

const char* Variable(const char* name, const char* fallback) {
  const char* value = std::getenv(name);
  return value && *value ? value : fallback;
}

/// Where PipeWire's own clients look.
std::filesystem::path SocketPath() {
  const std::filesystem::path folder =
      Variable("PIPEWIRE_RUNTIME_DIR", Variable("XDG_RUNTIME_DIR", "/run/pipewire"));
  return folder / Variable("PIPEWIRE_REMOTE", "pipewire-0");
}

}  // namespace

PipeWirePresence::PipeWirePresence(std::function<void(int)> onChange)
    : m_onChange(std::move(onChange)), m_socketPath(SocketPath()) {
  Connect();
  m_thread = std::thread(&PipeWirePresence::Follow, this);
}

void PipeWirePresence::Connect() {
  // Another user could have put a server of theirs in a folder that is not ours or root's alone.
  if (CheckOwnFolder(m_socketPath.parent_path()) != FolderTrust::kOwn) return;
  sockaddr_un address{.sun_family = AF_UNIX};
  CopyText(address.sun_path, m_socketPath.native());
  UniqueFd connection(socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
  if (!connection) return;
  if (connect(connection.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) return;
  m_connection = std::move(connection);
  m_onChange(m_connection.Get());
}

void PipeWirePresence::Follow() {
  SetThreadName("camera-pipewire");
  for (;;) {
    if (m_connection) {
      pollfd hangUp{m_connection.Get(), POLLRDHUP, 0};
      if (poll(&hangUp, 1, -1) <= 0) continue;
      // GStreamer files its state under the descriptor's number, so that number must not come up again.
      std::ignore = m_connection.Release();
      m_onChange(-1);
    }
    std::this_thread::sleep_for(kRetryPeriod);
    Connect();
  }
}

}  // namespace platform::camera
