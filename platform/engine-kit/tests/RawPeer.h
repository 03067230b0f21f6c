#pragma once

#include <poll.h>
#include <sys/socket.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

#include "platform/engine-kit/linux/Link.h"
#include "platform/engine-kit/linux/Rendezvous.h"
#include "tests/support/WaitFor.h"

namespace platform::engine_kit {

/// Calls the one participant of the channel "room" of the app "app", and says whatever it is told to.
class RawPeer {
 public:
  static Hello Self() { return {.appId = "app", .channel = "room", .uid = "eve"}; }

  explicit RawPeer(const std::filesystem::path& folder)
      : m_socket(Rendezvous(folder, Self()).TakeConnection()) {}

  /// Waits while the participant has no room for it, and gives up once they have hung up.
  void Say(std::span<const std::byte> packet, int descriptor = -1) {
    while (!SendPacket(m_socket, packet, descriptor)) {
      pollfd room{.fd = m_socket.Get(), .events = POLLOUT};
      if (poll(&room, 1, -1) != 1 || (room.revents & (POLLERR | POLLHUP)) != 0) return;
    }
  }
  void Say(const Message& message, int descriptor = -1) { Say(Encode(message), descriptor); }
  /// Says hello as `uid`.
  void Greet(const std::string& uid) { Say(Hello{.appId = "app", .channel = "room", .uid = uid}); }

  /// The next message of the participant, waited for as long as `patience` allows; what comes with it is
  /// closed.
  std::optional<Message> Hear(std::chrono::milliseconds patience = support::kPatience) {
    pollfd mail{.fd = m_socket.Get(), .events = POLLIN};
    std::array<std::byte, kMaxMessageBytes> packet;
    if (poll(&mail, 1, static_cast<int>(patience.count())) != 1) return std::nullopt;
    const ssize_t size = recv(m_socket.Get(), packet.data(), packet.size(), MSG_DONTWAIT);
    if (size <= 0) return std::nullopt;
    return Decode(std::span(packet).first(static_cast<size_t>(size)));
  }

  /// Whether the participant has hung up.
  bool IsHungUp() const {
    pollfd hangUp{.fd = m_socket.Get(), .events = POLLRDHUP};
    return poll(&hangUp, 1, 0) == 1;
  }

  /// Says no more, and waits until the participant has hung up too.
  void HangUp() {
    shutdown(m_socket.Get(), SHUT_WR);
    pollfd hangUp{.fd = m_socket.Get(), .events = POLLRDHUP};
    poll(&hangUp, 1, -1);
  }

 private:
  UniqueFd m_socket;
};

}  // namespace platform::engine_kit
