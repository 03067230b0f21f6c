#include "platform/engine-kit/linux/Link.h"

#include <sys/epoll.h>
#include <sys/socket.h>

#include <array>
#include <cerrno>
#include <cstring>

namespace platform::engine_kit {
namespace {

/// A peer that leaves this many messages unread is given up.
constexpr size_t kMaxBacklog = 4096;

/// A packet's header with room for a descriptor.
struct Envelope {
  Envelope(const std::byte* bytes, size_t size) : content{const_cast<std::byte*>(bytes), size} {
    header.msg_iov = &content;
    header.msg_iovlen = 1;
    header.msg_control = control.data();
    header.msg_controllen = control.size();
  }

  iovec content;
  // Not CMSG_SPACE, whose padding would let a second descriptor in.
  alignas(cmsghdr) std::array<std::byte, CMSG_LEN(sizeof(int))> control{};
  msghdr header{};
};

}  // namespace

bool SendPacket(const UniqueFd& socket, std::span<const std::byte> packet, int descriptor) {
  Envelope envelope(packet.data(), packet.size());
  if (descriptor < 0) {
    envelope.header.msg_controllen = 0;
  } else {
    cmsghdr* control = CMSG_FIRSTHDR(&envelope.header);
    control->cmsg_level = SOL_SOCKET;
    control->cmsg_type = SCM_RIGHTS;
    control->cmsg_len = CMSG_LEN(sizeof descriptor);
    std::memcpy(CMSG_DATA(control), &descriptor, sizeof descriptor);
  }
  // A broken connection needs no handling here: it shows when reading.
  return sendmsg(socket.Get(), &envelope.header, MSG_DONTWAIT | MSG_NOSIGNAL) >= 0;
}

Link::Link(EventLoop& loop, UniqueFd socket, std::function<void()> onReadable)
    : m_loop(loop), m_socket(std::move(socket)), m_onReadable(std::move(onReadable)) {
  UpdateWatch();
}

Link::~Link() { m_loop.Unwatch(m_socket.Get()); }

void Link::Send(const Message& message) {
  std::vector<std::byte> packet = Encode(message);
  if (m_backlog.empty() && SendPacket(m_socket, packet)) return;
  if (m_backlog.size() == kMaxBacklog) {
    shutdown(m_socket.Get(), SHUT_RDWR);
    return;
  }
  m_backlog.push_back(std::move(packet));
  if (m_backlog.size() == 1) UpdateWatch();
}

bool Link::TrySend(const Message& message, int descriptor) {
  return m_backlog.empty() && SendPacket(m_socket, Encode(message), descriptor);
}

Link::Incoming Link::Receive() {
  std::array<std::byte, kMaxMessageBytes> packet;
  Envelope envelope(packet.data(), packet.size());
  ssize_t size = 0;
  // A peer that closes with mail unread is reported as a reset, once, ahead of its last messages.
  do {
    size = recvmsg(m_socket.Get(), &envelope.header, MSG_DONTWAIT | MSG_CMSG_CLOEXEC);
  } while (size < 0 && errno == ECONNRESET);
  if (size < 0) return {errno == EAGAIN ? Status::kIdle : Status::kClosed};

  UniqueFd descriptor;
  const cmsghdr* control = CMSG_FIRSTHDR(&envelope.header);
  if (control && control->cmsg_type == SCM_RIGHTS) {
    int fd = -1;
    std::memcpy(&fd, CMSG_DATA(control), sizeof fd);
    descriptor = UniqueFd(fd);
  }
  if (size == 0) return {Status::kClosed};

  auto message = Decode(std::span(packet).first(static_cast<size_t>(size)));
  if (!message || (envelope.header.msg_flags & MSG_TRUNC)) return {Status::kMalformed};
  return {Status::kReceived, std::move(*message), std::move(descriptor)};
}

void Link::Flush() {
  if (m_backlog.empty()) return;
  while (!m_backlog.empty() && SendPacket(m_socket, m_backlog.front())) m_backlog.pop_front();
  if (m_backlog.empty()) UpdateWatch();
}

void Link::UpdateWatch() {
  const uint32_t events = m_backlog.empty() ? EPOLLIN : EPOLLIN | EPOLLOUT;
  m_loop.Watch(m_socket.Get(), events, [this, onReadable = m_onReadable] {
    Flush();
    onReadable();  // last and from a copy, since it may destroy the link
  });
}

}  // namespace platform::engine_kit
