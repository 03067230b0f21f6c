#pragma once

#include <chrono>
#include <deque>
#include <filesystem>
#include <functional>
#include <string>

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
  /// Where the meetings of our user are held: in the session's runtime folder when it is set and private to
  /// us, otherwise in a folder of our own in the home that the system gives our user. Empty without a home.
  static std::filesystem::path DefaultFolder();
  /// The same for a runtime folder, which may be missing, and a home.
  static std::filesystem::path FolderFor(const char* runtime, const std::filesystem::path& home);

  /// Decides on each connection to the others as it is made, whether it is kept. Once one is not, the others
  /// are called no more.
  using Admission = std::function<bool(const UniqueFd& connection)>;

  /// Names of other channels that one newcomer calls, to clear away those that nobody listens on.
  static constexpr size_t kMaxProbes = 256;
  /// How long a newcomer waits by default while another takes its turn. A turn takes moments, but one that a
  /// stopped process holds must not hold up the others for ever.
  static constexpr std::chrono::milliseconds kPatience{5000};

  /// Takes the place of `self` in `folder`, made if need be, and calls the others of its channel. Throws
  /// `std::system_error`: with `address_in_use` when the place is taken; with
  /// `resource_unavailable_try_again` when another newcomer has held its turn beyond `patience`, which may be
  /// zero; and with the reason when the folder is not ours alone or another user may rename an entry of a
  /// folder above it. Of the other entries, only sockets whose names have the form that it gives them are
  /// called, or cleared away when nobody listens.
  Rendezvous(const std::filesystem::path& folder, const Hello& self, const Admission& admit = {},
             std::chrono::milliseconds patience = kPatience);
  ~Rendezvous();
  Rendezvous(const Rendezvous&) = delete;
  Rendezvous& operator=(const Rendezvous&) = delete;

  /// Becomes readable when somebody calls.
  int Listener() const { return m_listener.Get(); }

  /// The next of the connections that the join made, then of those that callers made since, all to processes
  /// of our user; none when there is no more. Each is taken from the system only when it is asked for.
  UniqueFd TakeConnection();

 private:
  UniqueFd m_folder;  ///< Checked once; every name is reached through it.
  std::string m_name;
  UniqueFd m_listener;
  std::deque<UniqueFd> m_called;
};

}  // namespace platform::engine_kit
