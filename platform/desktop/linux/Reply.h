// Owning handles for what XCB allocates and for answers that are still under way.
#pragma once

#include <poll.h>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include <chrono>
#include <cstdlib>
#include <utility>

#include "platform/base/include/Owned.h"

namespace platform::desktop {

/// A reply, an event or an error.
template <typename T>
using Reply = Owned<T, &std::free>;

/// The answer to a request that has been sent. Send every request first and collect the answers
/// afterwards, and they share one round trip. An answer that nobody collects is discarded.
template <typename T>
class Pending {
 public:
  Pending() = default;
  Pending(xcb_connection_t* xcb, unsigned sequence) : m_xcb(xcb), m_sequence(sequence) {}
  Pending(Pending&& other) noexcept
      : m_xcb(std::exchange(other.m_xcb, nullptr)), m_sequence(other.m_sequence) {}
  Pending& operator=(Pending other) noexcept {
    std::swap(m_xcb, other.m_xcb);
    std::swap(m_sequence, other.m_sequence);
    return *this;
  }
  ~Pending() {
    if (m_xcb) xcb_discard_reply(m_xcb, m_sequence);
  }

  /// Waits for the answer, once. Null when the server refused the request or has gone.
  Reply<T> Get() {
    if (!m_xcb) return nullptr;
    xcb_generic_error_t* error = nullptr;
    void* reply = xcb_wait_for_reply(std::exchange(m_xcb, nullptr), m_sequence, &error);
    std::free(error);
    return Reply<T>(static_cast<T*>(reply));
  }

  /// As `Get`, but waits no longer than `patience` for a server that has stopped answering. Null then too,
  /// and the late answer is discarded when it comes.
  Reply<T> Get(std::chrono::milliseconds patience) {
    if (!m_xcb) return nullptr;
    xcb_flush(m_xcb);
    const auto deadline = std::chrono::steady_clock::now() + patience;
    for (;;) {
      void* reply = nullptr;
      xcb_generic_error_t* error = nullptr;
      if (xcb_poll_for_reply(m_xcb, m_sequence, &reply, &error) != 0) {
        m_xcb = nullptr;
        std::free(error);
        return Reply<T>(static_cast<T*>(reply));
      }
      if (std::chrono::steady_clock::now() >= deadline) return nullptr;
      // Another thread may read the answer off the socket meanwhile, so each look is short.
      pollfd readable{.fd = xcb_get_file_descriptor(m_xcb), .events = POLLIN, .revents = 0};
      poll(&readable, 1, 1);
    }
  }

 private:
  xcb_connection_t* m_xcb = nullptr;
  unsigned m_sequence = 0;
};

}  // namespace platform::desktop
