#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine-kit/linux/Bounds.h"
#include "platform/engine-kit/linux/Callbacks.h"
#include "platform/engine-kit/linux/EventLoop.h"
#include "platform/engine-kit/linux/Link.h"
#include "platform/engine-kit/linux/Publisher.h"
#include "platform/engine-kit/linux/Reception.h"
#include "platform/engine-kit/linux/RemoteUser.h"
#include "platform/engine-kit/linux/Rendezvous.h"
#include "platform/engine-kit/linux/Statistics.h"

namespace platform::engine_kit {

/// One stay in a channel, from the join to the leave: a connection to each other participant.
class Meeting {
 public:
  /// How long a caller may take to say hello.
  static constexpr std::chrono::seconds kHelloDeadline{3};
  /// How many callers may wait to say hello at once; beyond, the longest waiting is dropped.
  static constexpr size_t kMaxCallersWithoutHello = 64;
  /// The others that a meeting holds, far more than a real one has. Later hellos are refused.
  static constexpr size_t kMaxParticipants = 256;
  /// Connections in any state; later callers are refused.
  static constexpr size_t kMaxConnections = kMaxParticipants + kMaxCallersWithoutHello;
  /// Descriptors that no caller may take, kept for the process's own files, devices and sound.
  static constexpr int kReservedDescriptors = 256;
  /// The announcements of a peer that are acted on at once, and then each second. One that comes faster waits
  /// for its turn in place of whatever waited before it, since it tells all that the earlier one told, and
  /// one that tells nothing new waits for nothing. Each peer has its own, so that one who spends it delays
  /// nobody else; together they are bounded by the number of connections.
  static constexpr double kAnnouncementBurst = 16;
  static constexpr double kAnnouncementsPerSecond = 16;
  /// A peer who announces faster than this is dropped. More than a peer's whole backlog, which a participant
  /// who was stalled for a while receives at once.
  static constexpr double kMaxAnnouncementBurst = 8192;
  static constexpr double kMaxAnnouncementsPerSecond = 1024;
  /// The hellos that a meeting hears at once from one calling process, and then each second; later ones are
  /// refused. Each process has its own, so that one that calls again and again shuts nobody else out.
  static constexpr double kHelloBurst = kMaxConnections;
  static constexpr double kHellosPerSecond = 8;

  /// Meets in `folder`, or where `Rendezvous::DefaultFolder` says at each connect when it is empty.
  Meeting(EventLoop& loop, Callbacks& callbacks, AudioMixer& mixer, const Reception& reception,
          std::filesystem::path folder, Hello self);
  /// Says goodbye to the others and reports nothing.
  ~Meeting();

  /// How often a join looks again while another participant takes its turn in the folder.
  static constexpr std::chrono::milliseconds kTurnRetry{2};

  /// Finds the others, and lets later ones find us. Answers a `VireoResult`; or nothing while another
  /// participant takes its turn in the folder, which is then waited for on the loop, without holding up the
  /// caller or the loop, for `Rendezvous::kPatience`. `entered` then gets the result, as a call of its own.
  std::optional<int> Connect(std::function<void(int result)> entered);
  /// Drops all connections without a goodbye, and reports the others as gone. A join that waits ends.
  void Disconnect();
  bool IsConnected() const { return m_rendezvous.has_value() || !!m_turnTimer; }
  /// Whether it has found the others once.
  bool HasEntered() const { return m_hasEntered; }

  /// False when nobody else publishes that stream.
  bool Subscribe(const std::string& streamId, const VireoSubscribeConfig& config);
  /// To be called when the reception has changed.
  void UpdateDemands();

  const Hello& Self() const { return m_self; }
  Publisher& Outgoing() { return m_publisher; }
  int64_t Elapsed() const { return m_statistics.Elapsed(); }
  VireoStats ReportStats();

 private:
  struct Peer {
    std::shared_ptr<Link> link;      ///< Shared only so that a deferred release can miss it.
    std::optional<RemoteUser> user;  ///< From its hello on.
    std::chrono::steady_clock::time_point called = std::chrono::steady_clock::now();
    Budget turns{kAnnouncementBurst, kAnnouncementsPerSecond};
    Budget heard{kMaxAnnouncementBurst, kMaxAnnouncementsPerSecond};
    std::optional<Presence> waiting;  ///< The newest announcement that has not had its turn.
    Presence heeded;                  ///< The last one acted on, as the user starts.
    pid_t caller = 0;                 ///< The process at the other end.
  };

  /// Tries to take our place in the folder.
  std::optional<int> Enter();
  /// False when the system has no timer to spare.
  bool WaitForTurn();
  void StopWaiting();
  void AddPeers();
  /// Why `connection` cannot be kept, if it cannot.
  std::optional<std::string> Overflow(const UniqueFd& connection) const;
  /// Drops the callers who did not say hello in time, and the longest waiting beyond their number.
  void DropSilentCallers();
  void StopListening();
  /// Handles one message. False when there was none, or the peer is now gone.
  bool ReadFrom(Peer& peer);
  /// False when the message ended the connection.
  bool Handle(Peer& peer, const Message& message, const UniqueFd& descriptor);
  bool Greet(Peer& peer, const Hello& hello);
  /// False when the peer announced too fast, and is now gone.
  bool Announce(Peer& peer, const Presence& presence);
  /// Acts on the announcement that waits, if its turn has come.
  void Heed(Peer& peer);
  /// Counts one that a bound turned away, and logs it unless it was logged just now.
  void NoteRefusal(Refusals& refusals, const std::string& what);
  /// Drops `peer` with a line that says `why`, throttled by its `kind`, which is `why` when it is empty.
  void Refuse(Peer& peer, const std::string& why, std::string_view kind = {});
  void Remove(Peer& peer, VireoUserOfflineReason reason);
  Peer* FindUser(const std::string& uid);
  void Tick();

  EventLoop& m_loop;
  Callbacks& m_callbacks;
  std::filesystem::path m_folder;
  Hello m_self;
  Statistics m_statistics;
  RemoteUser::Context m_context;
  Publisher m_publisher;
  std::optional<Rendezvous> m_rendezvous;
  // While the join waits for its turn.
  UniqueFd m_turnTimer;
  std::chrono::steady_clock::time_point m_turnDeadline;
  std::function<void(int)> m_entered;
  bool m_hasEntered = false;
  std::list<Peer> m_peers;
  std::map<pid_t, Budget> m_hellos;  ///< By calling process, while it has spent some.
  Refusals m_refusedCallers;
  Refusals m_crowdedHellos;  ///< Beyond the participants.
  Refusals m_hastyHellos;    ///< Beyond a caller's budget.
  unsigned m_ticks = 0;
};

}  // namespace platform::engine_kit
