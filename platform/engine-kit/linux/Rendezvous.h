#pragma once

#include <filesystem>
#include <vector>

#include "platform/base/include/UniqueFd.h"
#include "platform/engine-kit/linux/Messages.h"

namespace platform::engine_kit {

/// How participants find each other without a server. Each listens on a socket in a folder that
/// only their user can enter, and a newcomer calls everybody who is there. Newcomers take turns,
/// so each pair ends up with exactly one connection.
///
/// A socket is named by a hash of the app id and the channel, and a hash of the uid.
class Rendezvous {
 public:
  /// A folder that no other user can take first: in the session's runtime folder when it is set and
  /// private to us, otherwise in the home that the system gives our user.
  static std::filesystem::path DefaultFolder();

  /// Takes the place of `self` and calls the others. Throws `std::system_error`, with
  /// `address_in_use` when the place is taken.
  Rendezvous(const std::filesystem::path& folder, const Hello& self);
  ~Rendezvous();
  Rendezvous(const Rendezvous&) = delete;
  Rendezvous& operator=(const Rendezvous&) = delete;

  /// Becomes readable when somebody calls.
  int Listener() const { return m_listener.Get(); }

  /// The connections made since the last call, in either direction, all to processes of our user.
  std::vector<UniqueFd> TakeConnections();

 private:
  std::filesystem::path m_address;
  UniqueFd m_listener;
  std::vector<UniqueFd> m_called;
};

}  // namespace platform::engine_kit
