#include "platform/desktop/linux/Connection.h"

#include <xcb/xfixes.h>

#include <csignal>
#include <mutex>
#include <string>
#include <vector>

namespace platform::desktop {
namespace {

/// XCB writes without MSG_NOSIGNAL, so a server that dies during a write would end the process.
/// Node ignores the signal already, and a host that handles it keeps its handler.
void IgnoreBrokenPipes() {
  struct sigaction current {};
  if (sigaction(SIGPIPE, nullptr, &current) == 0 && current.sa_handler == SIG_DFL) {
    std::signal(SIGPIPE, SIG_IGN);
  }
}

Atoms InternAtoms(const Connection& x, int screenNumber) {
  Atoms atoms;
  std::vector<std::pair<xcb_atom_t*, Pending<xcb_intern_atom_reply_t>>> answers;
  const auto intern = [&](xcb_atom_t& atom, std::string_view name) {
    answers.emplace_back(&atom,
                         x.Ask(xcb_intern_atom_reply, xcb_intern_atom(x, false, name.size(), name.data())));
  };
#define HALVORAN_INTERN_ATOM(member, name) intern(atoms.member, name);
  HALVORAN_DESKTOP_ATOMS(HALVORAN_INTERN_ATOM)
#undef HALVORAN_INTERN_ATOM
  intern(atoms.compositorSelection, "_NET_WM_CM_S" + std::to_string(screenNumber));

  for (auto& [atom, answer] : answers) {
    if (const auto reply = answer.Get()) *atom = reply->atom;
  }
  return atoms;
}

}  // namespace

std::shared_ptr<Connection> Connection::Shared() {
  static constinit std::mutex mutex;
  // Never destroyed: other threads may still be asking while the process exits.
  static auto& shared = *new std::shared_ptr<Connection>;
  return Held(mutex, shared);
}

std::shared_ptr<Connection> Connection::ForLists() {
  static constinit std::mutex mutex;
  static auto& lists = *new std::shared_ptr<Connection>;
  return Held(mutex, lists);
}

std::shared_ptr<Connection> Connection::Held(std::mutex& mutex, std::shared_ptr<Connection>& held) {
  const std::scoped_lock lock(mutex);
  if (held) held->DiscardEvents();
  if (!held || !held->IsAlive()) held = Open();
  return held;
}

std::unique_ptr<Connection> Connection::Open() {
  // Connecting reads the authority file through state that libXau keeps for the whole process.
  static constinit std::mutex mutex;
  std::unique_lock lock(mutex);
  IgnoreBrokenPipes();
  int screenNumber = 0;
  xcb_connection_t* xcb = xcb_connect(nullptr, &screenNumber);
  lock.unlock();

  if (xcb_connection_has_error(xcb)) {
    xcb_disconnect(xcb);
    return nullptr;
  }
  std::unique_ptr<Connection> connection(new Connection(xcb, screenNumber));
  if (!connection->IsAlive()) return nullptr;
  return connection;
}

Connection::Connection(xcb_connection_t* xcb, int screenNumber) : m_xcb(xcb) {
  xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(xcb));
  for (int i = 0; i < screenNumber; ++i) xcb_screen_next(&screens);
  m_screen = screens.data;
  m_atoms = InternAtoms(*this, screenNumber);
}

Connection::~Connection() { xcb_disconnect(m_xcb); }

bool Connection::IsAlive() const { return xcb_connection_has_error(m_xcb) == 0; }

bool Connection::Has(xcb_extension_t& extension) const {
  const xcb_query_extension_reply_t* data = xcb_get_extension_data(m_xcb, &extension);
  return data && data->present;
}

bool Connection::SpeaksXFixes() const {
  std::call_once(m_xfixesVersion, [this] {
    m_speaksXFixes = Has(xcb_xfixes_id) && Ask(xcb_xfixes_query_version_reply,
                                               xcb_xfixes_query_version(m_xcb, XCB_XFIXES_MAJOR_VERSION, 0))
                                                   .Get() != nullptr;
  });
  return m_speaksXFixes;
}

bool Connection::Succeeded(xcb_void_cookie_t cookie) const {
  const Reply<xcb_generic_error_t> error(xcb_request_check(m_xcb, cookie));
  return !error && IsAlive();
}

bool Connection::Sync() const {
  return Ask(xcb_get_input_focus_reply, xcb_get_input_focus(m_xcb)).Get() != nullptr;
}

PendingProperty Connection::AskProperty(xcb_window_t window, xcb_atom_t name, uint32_t maxWords) const {
  return Ask(xcb_get_property_reply,
             xcb_get_property(m_xcb, false, window, name, XCB_GET_PROPERTY_TYPE_ANY, 0, maxWords));
}

Property Connection::GetProperty(xcb_window_t window, xcb_atom_t name, uint32_t maxWords) const {
  return AskProperty(window, name, maxWords).Get();
}

bool Connection::SetProperty(xcb_window_t window, xcb_atom_t name, xcb_atom_t type,
                             std::span<const uint32_t> words) const {
  return Succeeded(xcb_change_property_checked(m_xcb, XCB_PROP_MODE_REPLACE, window, name, type, 32,
                                               words.size(), words.data()));
}

bool Connection::TellWindowManager(xcb_window_t window, xcb_atom_t type, std::array<uint32_t, 5> data) const {
  xcb_client_message_event_t message{};
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 32;
  message.window = window;
  message.type = type;
  std::copy(data.begin(), data.end(), message.data.data32);
  constexpr uint32_t kMask = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  return Succeeded(
      xcb_send_event_checked(m_xcb, false, Root(), kMask, reinterpret_cast<const char*>(&message)));
}

Reply<xcb_generic_event_t> Connection::PollEvent() const {
  return Reply<xcb_generic_event_t>(xcb_poll_for_event(m_xcb));
}

void Connection::DiscardEvents() const {
  while (PollEvent()) {
  }
}

}  // namespace platform::desktop
