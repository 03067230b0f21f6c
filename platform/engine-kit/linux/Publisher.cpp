/*
 * Announces the local user's streams to the subscribed links and hands pictures and sound to those
 * whose demand fits. Publish settles the offers first; SendVideo and SendAudio then serve a
 * subscriber only if its demand carries the offer's current serial, so one meant for an earlier
 * stream has no effect. A sent picture stays among the subscriber's loans until OnRelease names
 * its buffer, and the open loans decide in Viewers who gets the next one. Nothing here locks, so
 * calls must not overlap.
 */
#include "platform/engine-kit/linux/Publisher.h"

#include <algorithm>
#include <random>
#include <utility>

namespace platform::engine_kit {

// Serials start anywhere, so that a user who comes back does not bring old stream ids along.
Publisher::Publisher(Callbacks& callbacks, Statistics& statistics, std::string uid)
    : m_callbacks(callbacks),
      m_statistics(statistics),
      m_uid(std::move(uid)),
      m_lastSerial(std::random_device()()) {}

void Publisher::AddSubscriber(Link& link) {
  m_subscribers.push_back({&link});
  link.Send(m_presence);
}

void Publisher::RemoveSubscriber(const Link& link) {
  // The loans go with the entry, so the buffers of a departed subscriber are given up without a
  // release from it.
  std::erase_if(m_subscribers, [&](const Subscriber& s) { return s.link == &link; });
}

void Publisher::OnDemand(const Link& link, const Demand& demand) { Find(link).demands[demand.kind] = demand; }

void Publisher::OnRelease(const Link& link, const Release& release) {
  for (const StreamKind kind : kStreamKinds) {
    std::erase_if(Find(link).loans[kind], [&](const auto& buffer) { return buffer->Id() == release.buffer; });
  }
}

void Publisher::Publish(Presence wanted) {
  // Comes before the comparison because it fills in the serials: a wanted stream that merely goes
  // on then equals the present one, and nothing is sent.
  for (const StreamKind kind : kStreamKinds) CarryOver(kind, wanted.streams[kind]);
  if (wanted == m_presence) return;
  m_presence = std::move(wanted);
  for (const Subscriber& subscriber : m_subscribers) subscriber.link->Send(m_presence);
}

void Publisher::SendVideo(StreamKind kind, const Picture& picture) {
  const auto& offer = m_presence.streams[kind];
  if (!offer || !offer->hasVideo) return;
  if (offer->profiles.empty()) return Lend(kind, picture, Viewers(kind, 0));

  for (size_t index = 0; index < offer->profiles.size(); ++index) {
    const VireoVideoSolution& profile = offer->profiles[index];
    Layer& layer = m_layers[index];
    const std::vector<Subscriber*> viewers = Viewers(kind, index);
    // Viewers are checked first, so that a profile nobody takes neither uses up its turn in Admit
    // nor gets scaled.
    if (viewers.empty() || !layer.Admit(profile.frameRate)) continue;
    if (const auto scaled = picture.Scale(profile, layer.pool)) Lend(kind, *scaled, viewers);
  }
}

void Publisher::SendAudio(StreamKind kind, std::span<const int16_t> samples) {
  const auto& offer = m_presence.streams[kind];
  if (!offer || !offer->hasAudio) return;
  m_statistics.NoteSound(m_uid, samples);

  for (size_t at = 0; at < samples.size(); at += kBlockSamples) {
    const auto part = samples.subspan(at, std::min(kBlockSamples, samples.size() - at));
    const Message block = AudioBlock{kind, {part.begin(), part.end()}};
    for (const Subscriber& subscriber : m_subscribers) {
      const Demand& demand = subscriber.demands[kind];
      if (demand.serial == offer->serial && demand.audio && subscriber.link->TrySend(block)) {
        m_statistics.traffic.txAudio += part.size_bytes();
      }
    }
  }
}

bool Publisher::Layer::Admit(int64_t frameRate) {
  const auto now = std::chrono::steady_clock::now();
  const auto period = std::chrono::microseconds(1'000'000 / frameRate);
  // At 10 frames per second, due may lie up to 200 ms ahead: of four pictures arriving at once,
  // three pass and move due to 100, 200 and 300 ms, and the fourth is refused. Taking the later of
  // due and now below keeps a pause from earning extra pictures.
  if (due > now + 2 * period) return false;
  due = std::max(due, now) + period;
  return true;
}

Publisher::Subscriber& Publisher::Find(const Link& link) {
  return *std::ranges::find(m_subscribers, &link, &Subscriber::link);
}

/// Gives `wanted` the identity of the present stream if that can go on, and a new one otherwise.
void Publisher::CarryOver(StreamKind kind, std::optional<StreamOffer>& wanted) {
  const auto& present = m_presence.streams[kind];
  if (present && wanted && (present->hasVideo || !wanted->hasVideo) &&
      (present->hasAudio || !wanted->hasAudio)) {
    // Both media flags stay as they were, so a stream that loses its sound is still offered with
    // it and can regain it under the same serial. Only the profiles may change, and only if the
    // stream has video.
    wanted = {present->serial, present->hasVideo, present->hasAudio,
              present->hasVideo ? wanted->profiles : present->profiles};
    return;
  }
  if (present) {
    m_callbacks.Tell(&VireoEngineDelegate::didStreamRemoved, Describe(m_uid, kind, *present));
  }
  if (wanted) {
    wanted->serial = ++m_lastSerial;
    if (!wanted->hasVideo) wanted->profiles.clear();
    m_callbacks.Tell(&VireoEngineDelegate::didStreamAdded, Describe(m_uid, kind, *wanted));
  }
}

/// The subscribers who want a published stream in that profile and hold less than their share of its
/// pictures.
std::vector<Publisher::Subscriber*> Publisher::Viewers(StreamKind kind, size_t profile) {
  const StreamOffer& offer = *m_presence.streams[kind];
  const size_t lastProfile = std::max<size_t>(offer.profiles.size(), 1) - 1;
  const auto watches = [&](const Subscriber& subscriber) {
    const Demand& demand = subscriber.demands[kind];
    return demand.serial == offer.serial && demand.video;
  };
  const auto watching = static_cast<size_t>(std::ranges::count_if(m_subscribers, watches));
  // Watchers of all profiles count together. For 2 of them 16 / 2 = 8 is cut to 3, for 8 it is 2,
  // and for 20 the division gives 0, which is raised to 1.
  const size_t share = std::clamp<size_t>(kLentPictures / std::max<size_t>(watching, 1), 1, kMaxLoans);

  std::vector<Subscriber*> viewers;
  for (Subscriber& subscriber : m_subscribers) {
    if (watches(subscriber) && std::min<size_t>(subscriber.demands[kind].profile, lastProfile) == profile &&
        subscriber.loans[kind].size() < share) {
      viewers.push_back(&subscriber);
    }
  }
  return viewers;
}

void Publisher::Lend(StreamKind kind, const Picture& picture, std::span<Subscriber* const> viewers) {
  const FrameBuffer& buffer = *picture.buffer;
  const Message frame =
      VideoFrame{kind, buffer.Id(), picture.timestampMs, picture.width, picture.height, picture.rotation};
  for (Subscriber* viewer : viewers) {
    if (!viewer->link->TrySend(frame, buffer.Descriptor())) continue;
    // Recorded only once the frame is sent: a loan for an unsent frame would get no release and go
    // on counting against the share.
    viewer->loans[kind].push_back(picture.buffer);
    m_statistics.traffic.txVideo += buffer.Size();
  }
}

}  // namespace platform::engine_kit
