#pragma once

#include <array>
#include <chrono>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/engine-kit/linux/Callbacks.h"
#include "platform/engine-kit/linux/Link.h"
#include "platform/engine-kit/linux/Messages.h"
#include "platform/engine-kit/linux/Picture.h"
#include "platform/engine-kit/linux/Statistics.h"

namespace platform::engine_kit {

/// The sending half of all connections: announces the local user's streams and gives each
/// subscriber what it asked for.
///
/// A picture is lent until the subscriber gives it back. One who holds its share of a stream's pictures
/// misses the next ones, which is all that a slow subscriber costs: `kLentPictures` shared among the stream's
/// viewers, but at least one each and at most `kMaxLoans`. So subscribers who keep what they are lent hold no
/// more than that many of the sender's pictures together, or one each when they are more.
class Publisher {
 public:
  static constexpr size_t kMaxLoans = 3;
  static constexpr size_t kLentPictures = 16;

  Publisher(Callbacks& callbacks, Statistics& statistics, std::string uid);

  void AddSubscriber(Link& link);
  void RemoveSubscriber(const Link& link);
  void OnDemand(const Link& link, const Demand& demand);
  void OnRelease(const Link& link, const Release& release);

  /// Announces what differs between `wanted` and the present; its serials are not looked at.
  /// A stream that loses video or sound stays, while one that gains either is published anew.
  void Publish(Presence wanted);
  const Presence& Present() const { return m_presence; }

  void SendVideo(StreamKind kind, const Picture& picture);
  void SendAudio(StreamKind kind, std::span<const int16_t> samples);

 private:
  struct Subscriber {
    Link* link = nullptr;
    PerStream<Demand> demands;
    PerStream<std::vector<std::shared_ptr<const FrameBuffer>>> loans;
  };

  /// The camera in one of its profiles.
  struct Layer {
    /// Keeps the rate to `frameRate` on average, while letting an unsteady source through.
    bool Admit(int64_t frameRate);

    std::chrono::steady_clock::time_point due;
    FramePool pool;
  };

  Subscriber& Find(const Link& link);
  void CarryOver(StreamKind kind, std::optional<StreamOffer>& wanted);
  std::vector<Subscriber*> Viewers(StreamKind kind, size_t profile);
  void Lend(StreamKind kind, const Picture& picture, std::span<Subscriber* const> viewers);

  Callbacks& m_callbacks;
  Statistics& m_statistics;
  std::string m_uid;
  uint32_t m_lastSerial;
  Presence m_presence;
  std::vector<Subscriber> m_subscribers;
  std::array<Layer, kMaxProfiles> m_layers;
};

}  // namespace platform::engine_kit
