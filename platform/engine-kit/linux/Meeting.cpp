#include "platform/engine-kit/linux/Meeting.h"

#include <sys/epoll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <algorithm>
#include <system_error>
#include <tuple>
#include <utility>

#include "platform/base/include/OutsideText.h"

namespace platform::engine_kit {
namespace {

constexpr std::chrono::milliseconds kTickPeriod{250};
constexpr unsigned kTicksPerStatsReport = 4;

/// The process at the other end of `connection`; 0 when the system cannot tell.
pid_t CallerOf(const UniqueFd& connection) {
  ucred peer{};
  socklen_t size = sizeof peer;
  return getsockopt(connection.Get(), SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 ? peer.pid : 0;
}

}  // namespace

Meeting::Meeting(EventLoop& loop, Callbacks& callbacks, AudioMixer& mixer, const Reception& reception,
                 std::filesystem::path folder, Hello self)
    : m_loop(loop),
      m_callbacks(callbacks),
      m_folder(std::move(folder)),
      m_self(std::move(self)),
      m_context{callbacks, mixer, reception, m_statistics},
      m_publisher(callbacks, m_statistics, m_self.uid) {
  m_loop.SetTick(kTickPeriod, [this] { Tick(); });
}

Meeting::~Meeting() {
  m_loop.SetTick({}, [] {});
  StopListening();
  for (const Peer& peer : m_peers) peer.link->Send(Goodbye{});
}

std::optional<int> Meeting::Connect(std::function<void(int result)> entered) {
  m_entered = std::move(entered);
  m_turnDeadline = std::chrono::steady_clock::now() + Rendezvous::kPatience;
  return Enter();
}

std::optional<int> Meeting::Enter() {
  // Calls are judged as they are made, as callers are, and are no more than the participants that may be.
  size_t called = 0;
  const auto admit = [&](const UniqueFd& connection) {
    std::optional<std::string> why = Overflow(connection);
    if (!why && called >= kMaxParticipants) {
      why = "calls beyond " + std::to_string(kMaxParticipants) + " participants at the join";
    }
    if (why) NoteRefusal(m_refusedCallers, *why);
    return !why && ++called > 0;
  };
  try {
    // Without waiting, since another participant may hold its turn for long.
    m_rendezvous.emplace(m_folder.empty() ? Rendezvous::DefaultFolder() : m_folder, m_self, admit,
                         std::chrono::milliseconds::zero());
  } catch (const std::system_error& error) {
    if (error.code() == std::errc::resource_unavailable_try_again &&
        std::chrono::steady_clock::now() < m_turnDeadline && WaitForTurn()) {
      return std::nullopt;
    }
    StopWaiting();
    if (error.code() == std::errc::address_in_use) {
      m_callbacks.Log(std::string("cannot enter the channel: ") + error.what());
      return kVireoUidInUse;
    }
    // Nobody else could tell why the join failed.
    m_callbacks.LogFailure(std::string("cannot enter the channel: ") + error.what());
    return kVireoFailed;
  }
  StopWaiting();
  m_hasEntered = true;
  // Edge-triggered, so that a caller for whom there is no descriptor waits for the next tick
  // instead of keeping the thread spinning.
  m_loop.Watch(m_rendezvous->Listener(), EPOLLIN | EPOLLET, [this] { AddPeers(); });
  AddPeers();
  return kVireoOk;
}

bool Meeting::WaitForTurn() {
  if (m_turnTimer) return true;
  m_turnTimer = UniqueFd(timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC | TFD_NONBLOCK));
  constexpr auto kRetryNs = std::chrono::nanoseconds(kTurnRetry).count();
  const itimerspec period{.it_interval = {0, kRetryNs}, .it_value = {0, kRetryNs}};
  if (!m_turnTimer || timerfd_settime(m_turnTimer.Get(), 0, &period, nullptr) != 0) {
    m_turnTimer = UniqueFd();
    return false;
  }
  m_loop.Watch(m_turnTimer.Get(), EPOLLIN, [this] {
    uint64_t expirations = 0;
    std::ignore = read(m_turnTimer.Get(), &expirations, sizeof expirations);
    if (const std::optional<int> result = Enter()) {
      m_loop.Defer([entered = m_entered, result = *result] { entered(result); });
    }
  });
  return true;
}

void Meeting::StopWaiting() {
  if (!m_turnTimer) return;
  m_loop.Unwatch(m_turnTimer.Get());
  m_turnTimer = UniqueFd();
}

void Meeting::Disconnect() {
  StopListening();
  while (!m_peers.empty()) Remove(m_peers.front(), VireoUserOfflineReason::kDropped);
}

bool Meeting::Subscribe(const std::string& streamId, const VireoSubscribeConfig& config) {
  return std::ranges::any_of(m_peers,
                             [&](Peer& peer) { return peer.user && peer.user->Subscribe(streamId, config); });
}

void Meeting::UpdateDemands() {
  for (Peer& peer : m_peers) {
    if (peer.user) peer.user->UpdateDemands();
  }
}

VireoStats Meeting::ReportStats() {
  const auto others = std::ranges::count_if(m_peers, [](const Peer& peer) { return !!peer.user; });
  return m_statistics.Report(static_cast<size_t>(others) + 1);
}

void Meeting::AddPeers() {
  // One at a time, so that a burst of callers holds no more descriptors than the meeting keeps.
  while (UniqueFd connection = m_rendezvous->TakeConnection()) {
    if (const auto why = Overflow(connection)) {
      NoteRefusal(m_refusedCallers, *why);
      continue;
    }
    Peer& peer = m_peers.emplace_back();
    peer.caller = CallerOf(connection);
    peer.link = std::make_shared<Link>(m_loop, std::move(connection), [this, &peer] { ReadFrom(peer); });
    peer.link->Send(m_self);
    // A participant calls with its hello, which is read at once, so that it never counts among the silent.
    ReadFrom(peer);
  }
  DropSilentCallers();
}

std::optional<std::string> Meeting::Overflow(const UniqueFd& connection) const {
  if (m_peers.size() >= kMaxConnections) {
    return "callers beyond " + std::to_string(kMaxConnections) + " connections";
  }
  // The lowest free descriptor is the one taken, so all below this one are in use.
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
      std::cmp_greater_equal(connection.Get() + kReservedDescriptors, limit.rlim_cur)) {
    return "callers, with " + std::to_string(connection.Get()) + " of " + std::to_string(limit.rlim_cur) +
           " descriptors in use and " + std::to_string(kReservedDescriptors) + " kept in reserve";
  }
  return std::nullopt;
}

void Meeting::DropSilentCallers() {
  const auto now = std::chrono::steady_clock::now();
  auto silent =
      static_cast<size_t>(std::ranges::count_if(m_peers, [](const Peer& peer) { return !peer.user; }));
  for (auto it = m_peers.begin(); it != m_peers.end();) {
    Peer& peer = *it++;  // before the peer, and only it, is removed
    if (peer.user) continue;
    if (silent > kMaxCallersWithoutHello) {
      Refuse(peer, "too many callers without a hello");
    } else if (now - peer.called >= kHelloDeadline) {
      Refuse(peer, "no hello in time");
    } else {
      continue;
    }
    --silent;
  }
}

void Meeting::StopListening() {
  StopWaiting();
  if (m_rendezvous) m_loop.Unwatch(m_rendezvous->Listener());
  m_rendezvous.reset();
}

bool Meeting::ReadFrom(Peer& peer) {
  const Link::Incoming incoming = peer.link->Receive();
  switch (incoming.status) {
    case Link::Status::kReceived: return Handle(peer, incoming.message, incoming.descriptor);
    case Link::Status::kClosed: Remove(peer, VireoUserOfflineReason::kDropped); break;
    case Link::Status::kMalformed: Refuse(peer, "a malformed message"); break;
    case Link::Status::kIdle: break;
  }
  return false;
}

bool Meeting::Handle(Peer& peer, const Message& message, const UniqueFd& descriptor) {
  if (std::holds_alternative<Goodbye>(message)) {
    Remove(peer, VireoUserOfflineReason::kQuit);
    return false;
  }
  if (std::holds_alternative<Hello>(message) == peer.user.has_value()) {
    Refuse(peer, "a message out of turn");
    return false;
  }

  if (const auto* hello = std::get_if<Hello>(&message)) return Greet(peer, *hello);
  if (const auto* presence = std::get_if<Presence>(&message)) {
    return Announce(peer, *presence);
  }
  if (const auto* block = std::get_if<AudioBlock>(&message)) {
    peer.user->OnAudio(*block);
  } else if (const auto* frame = std::get_if<VideoFrame>(&message)) {
    peer.user->OnVideo(*frame, descriptor);
    // Behind the observer's call, which reads the picture in place.
    m_loop.Defer([link = std::weak_ptr(peer.link), release = Release{frame->buffer}] {
      if (const auto alive = link.lock()) alive->Send(release);
    });
  } else if (const auto* demand = std::get_if<Demand>(&message)) {
    m_publisher.OnDemand(*peer.link, *demand);
  } else if (const auto* release = std::get_if<Release>(&message)) {
    m_publisher.OnRelease(*peer.link, *release);
  }
  return true;
}

bool Meeting::Greet(Peer& peer, const Hello& hello) {
  if (hello.appId != m_self.appId || hello.channel != m_self.channel || hello.uid == m_self.uid) {
    Refuse(peer, "a hello that does not belong here");
    return false;
  }
  // Two uids that differ only in bytes that JavaScript cannot show would be the same user there.
  if (!IsPlainText(hello.uid)) {
    // The line is escaped as a whole when it is told, and the uid with it.
    Refuse(peer, "a hello as \"" + hello.uid + "\", which is not plain text",
           "a hello that is not plain text");
    return false;
  }
  // A user who comes back quickly can overtake the last messages of the earlier connection, which are read
  // first. Only a connection that has ended gives its place up: one that merely has nothing to say is alive.
  while (Peer* earlier = FindUser(hello.uid)) {
    if (!ReadFrom(*earlier) && FindUser(hello.uid)) {
      Refuse(peer, "a hello as \"" + hello.uid + "\", who is still here", "a hello of one who is still here");
      return false;
    }
  }
  const auto participants = std::ranges::count_if(m_peers, [](const Peer& other) { return !!other.user; });
  if (std::cmp_greater_equal(participants, kMaxParticipants)) {
    NoteRefusal(m_crowdedHellos, "hellos beyond " + std::to_string(kMaxParticipants) + " participants");
    Remove(peer, VireoUserOfflineReason::kDropped);
    return false;
  }
  if (!m_hellos.try_emplace(peer.caller, kHelloBurst, kHellosPerSecond).first->second.Take()) {
    NoteRefusal(m_hastyHellos, "hellos beyond " + std::to_string(static_cast<int>(kHellosPerSecond)) +
                                   " a second from one process");
    Remove(peer, VireoUserOfflineReason::kDropped);
    return false;
  }
  peer.user.emplace(m_context, *peer.link, hello.uid);
  m_publisher.AddSubscriber(*peer.link);
  return true;
}

bool Meeting::Announce(Peer& peer, const Presence& presence) {
  if (!peer.heard.Take()) {
    Refuse(peer, "announcing faster than " + std::to_string(static_cast<int>(kMaxAnnouncementsPerSecond)) +
                     " times a second");
    return false;
  }
  if (presence == peer.heeded) {
    peer.waiting.reset();
  } else {
    peer.waiting = presence;
  }
  Heed(peer);
  return true;
}

void Meeting::Heed(Peer& peer) {
  if (peer.waiting && peer.turns.Take()) {
    peer.heeded = *std::exchange(peer.waiting, std::nullopt);
    peer.user->OnPresence(peer.heeded);
  }
}

void Meeting::NoteRefusal(Refusals& refusals, const std::string& what) {
  if (const auto line = refusals.Count(what)) m_callbacks.Log(*line);
}

void Meeting::Refuse(Peer& peer, const std::string& why, std::string_view kind) {
  m_callbacks.LogFromPeer(kind.empty() ? why : kind,
                          "dropped " + (peer.user ? peer.user->Uid() : "a caller") + " for " + why);
  Remove(peer, VireoUserOfflineReason::kDropped);
}

void Meeting::Remove(Peer& peer, VireoUserOfflineReason reason) {
  if (peer.user) peer.user->OnGone(reason);
  m_publisher.RemoveSubscriber(*peer.link);
  m_peers.remove_if([&](const Peer& other) { return &other == &peer; });
}

Meeting::Peer* Meeting::FindUser(const std::string& uid) {
  const auto found =
      std::ranges::find_if(m_peers, [&](const Peer& peer) { return peer.user && peer.user->Uid() == uid; });
  return found == m_peers.end() ? nullptr : &*found;
}

void Meeting::Tick() {
  if (m_rendezvous) AddPeers();  // which also drops the callers who stay silent
  for (Peer& peer : m_peers) Heed(peer);
  std::erase_if(m_hellos, [](const auto& caller) { return caller.second.IsFull(); });

  if (const auto speakers = m_statistics.TakeSpeakers(); !speakers.empty()) {
    const int64_t loudest = std::ranges::max(speakers, {}, &VireoAudioVolumeInfo::volume).volume;
    m_callbacks.Tell(&VireoEngineDelegate::reportAudioVolumeIndicationOfSpeakers, speakers, loudest);
  }
  if (++m_ticks % kTicksPerStatsReport == 0) {
    m_callbacks.Tell(&VireoEngineDelegate::reportRtcStats, ReportStats());
  }
}

}  // namespace platform::engine_kit
