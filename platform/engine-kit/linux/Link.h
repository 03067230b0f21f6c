#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "platform/base/include/UniqueFd.h"
#include "platform/engine-kit/linux/EventLoop.h"
#include "platform/engine-kit/linux/Messages.h"

namespace platform::engine_kit {

/// Sends one packet, with a descriptor unless that is negative. False when it cannot be sent now.
bool SendPacket(const UniqueFd& socket, std::span<const std::byte> packet, int descriptor = -1);

/// The connection to one other participant. It keeps messages in order and never waits.
class Link {
 public:
  enum class Status { kReceived, kIdle, kClosed, kMalformed };

  struct Incoming {
    Status status = Status::kIdle;
    Message message;
    UniqueFd descriptor;  ///< The one that came with the message, if any.
  };

  /// `onReadable` is called for as long as `Receive` may have something new to say.
  Link(EventLoop& loop, UniqueFd socket, std::function<void()> onReadable);
  ~Link();
  Link(const Link&) = delete;
  Link& operator=(const Link&) = delete;

  /// For what must arrive: it is kept until the peer has room for it.
  void Send(const Message& message);
  /// For sound and pictures: false, and nothing is sent, when the peer has no room now.
  bool TrySend(const Message& message, int descriptor = -1);

  Incoming Receive();

 private:
  void Flush();
  void UpdateWatch();

  EventLoop& m_loop;
  UniqueFd m_socket;
  std::function<void()> m_onReadable;
  std::deque<std::vector<std::byte>> m_backlog;
};

}  // namespace platform::engine_kit
