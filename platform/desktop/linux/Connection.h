#pragma once

#include <xcb/xcb.h>

#include <array>
#include <memory>
#include <mutex>

#include "platform/desktop/include/Types.h"
#include "platform/desktop/linux/Atoms.h"
#include "platform/desktop/linux/Property.h"
#include "platform/desktop/linux/Reply.h"

namespace platform::desktop {

/// A connection to the X server that `DISPLAY` names. Any thread may use it.
///
/// When the server goes away, the connection stays safe to use: requests do nothing and answers
/// are null. It never revives, though, so hold one no longer than what you created through it.
class Connection {
 public:
  /// The connection for questions and passing requests, opened anew after its server has died.
  /// Its events are thrown away. Null while there is no server.
  static std::shared_ptr<Connection> Shared();

  /// As `Shared`, but for the questions about every window at once, which a caller asks in thousands and
  /// whose answers it reads in a row. Apart from the shared connection, a small question of another thread
  /// never waits behind those answers, and never reads them off the socket for the asker to be woken for
  /// each.
  static std::shared_ptr<Connection> ForLists();

  /// A connection of the caller's own, to receive events or to own windows and pictures, all of
  /// which the server frees when it closes. Null while there is no server.
  static std::unique_ptr<Connection> Open();

  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  /// Lets a connection be passed to any XCB function.
  operator xcb_connection_t*() const { return m_xcb; }

  const xcb_screen_t& Screen() const { return *m_screen; }
  xcb_window_t Root() const { return m_screen->root; }
  const Atoms& GetAtoms() const { return m_atoms; }

  /// False once a read or a write has found the server gone.
  bool IsAlive() const;

  /// Ask before an extension's first request: XCB closes a connection that uses a missing one.
  bool Has(xcb_extension_t& extension) const;

  /// Whether XFixes is there, once it has been told the version that we speak, as it must be before any
  /// other of its requests. Only the first call waits for the server.
  bool SpeaksXFixes() const;

  /// Takes charge of a request's answer: `x.Ask(xcb_query_tree_reply, xcb_query_tree(x, window))`.
  template <typename T, typename Cookie>
  Pending<T> Ask(T* (*)(xcb_connection_t*, Cookie, xcb_generic_error_t**), Cookie cookie) const {
    return {m_xcb, cookie.sequence};
  }

  /// Waits for the outcome of a `_checked` request.
  bool Succeeded(xcb_void_cookie_t cookie) const;

  /// Waits until the server has carried out every request so far. False when it has gone.
  bool Sync() const;

  /// Reads at most `maxWords` times four bytes.
  PendingProperty AskProperty(xcb_window_t window, xcb_atom_t name, uint32_t maxWords = 1024) const;
  Property GetProperty(xcb_window_t window, xcb_atom_t name, uint32_t maxWords = 1024) const;

  /// Replaces a property with numbers, atoms or windows, and waits until the server has done so.
  bool SetProperty(xcb_window_t window, xcb_atom_t name, xcb_atom_t type,
                   std::span<const uint32_t> words) const;

  /// Sends an EWMH request about `window`, and waits until the server has passed it on.
  bool TellWindowManager(xcb_window_t window, xcb_atom_t type, std::array<uint32_t, 5> data) const;

  /// The next event that has arrived, without waiting. Errors of unchecked requests come this way
  /// too, with response type 0.
  Reply<xcb_generic_event_t> PollEvent() const;

  /// For an owner that wants no events: keeps errors from piling up, and notices a dead server.
  void DiscardEvents() const;

 private:
  Connection(xcb_connection_t* xcb, int screenNumber);

  /// What `held` holds, opened anew when it has none or its server has died.
  static std::shared_ptr<Connection> Held(std::mutex& mutex, std::shared_ptr<Connection>& held);

  xcb_connection_t* const m_xcb;
  const xcb_screen_t* m_screen = nullptr;
  Atoms m_atoms;
  mutable std::once_flag m_xfixesVersion;
  mutable bool m_speaksXFixes = false;
};

constexpr xcb_rectangle_t ToXcb(const Rect& rect) {
  return {static_cast<int16_t>(rect.x), static_cast<int16_t>(rect.y), static_cast<uint16_t>(rect.width),
          static_cast<uint16_t>(rect.height)};
}

}  // namespace platform::desktop
