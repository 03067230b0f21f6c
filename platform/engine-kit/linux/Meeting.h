#pragma once

#include <chrono>
#include <filesystem>
#include <list>
#include <memory>
#include <optional>
#include <string>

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

  Meeting(EventLoop& loop, Callbacks& callbacks, AudioMixer& mixer, const Reception& reception,
          std::filesystem::path folder, Hello self);
  /// Says goodbye to the others and reports nothing.
  ~Meeting();

  /// Finds the others, and lets later ones find us. Answers a `VireoResult`.
  int Connect();
  /// Drops all connections without a goodbye, and reports the others as gone.
  void Disconnect();
  bool IsConnected() const { return m_rendezvous.has_value(); }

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
  };

  void AddPeers();
  /// Drops the callers who did not say hello in time, and the longest waiting beyond their number.
  void DropSilentCallers();
  void StopListening();
  /// Handles one message. False when there was none, or the peer is now gone.
  bool ReadFrom(Peer& peer);
  /// False when the message ended the connection.
  bool Handle(Peer& peer, const Message& message, const UniqueFd& descriptor);
  bool Greet(Peer& peer, const Hello& hello);
  void Refuse(Peer& peer, const std::string& why);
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
  std::list<Peer> m_peers;
  unsigned m_ticks = 0;
};

}  // namespace platform::engine_kit
