/*
 * Follows one remote user's streams from offer to removal and turns arriving frames and sound into
 * callbacks, mixer input and statistics. OnPresence compares offers with the streams held and
 * adds, refreshes or removes them; Subscribe and the shared reception filters then determine the
 * demand that UpdateDemands sends to the peer. That same demand gates OnVideo and OnAudio, so
 * media is dropped as soon as it is no longer wanted, whatever the peer still sends. The mixer
 * knows a stream by its id, so each way of ending a stream or its sound also removes it there.
 */
#include "platform/engine-kit/linux/RemoteUser.h"

#include <algorithm>
#include <utility>

namespace platform::engine_kit {

using Delegate = VireoEngineDelegate;

namespace {

/// Twice the rate of a stream's fastest profile, or of the fastest that any profile may have when it has
/// none, so that an unsteady source loses nothing.
double FramesPerSecond(const std::vector<VireoVideoSolution>& profiles) {
  int64_t fastest = profiles.empty() ? kMaxFrameRate : 0;
  // Profiles of 15 and 30 frames per second give 60 in the end. The general maximum is the
  // starting value only without profiles, as it would otherwise hide their slower rates.
  for (const VireoVideoSolution& profile : profiles) fastest = std::max(fastest, profile.frameRate);
  return 2.0 * static_cast<double>(fastest);
}

/// What a buffer of the largest of `profiles` holds, or of the largest picture when there are none.
size_t MostBytes(const std::vector<VireoVideoSolution>& profiles) {
  size_t most = profiles.empty() ? Picture::BytesFor(kMaxPictureSide, kMaxPictureSide) : 0;
  for (const VireoVideoSolution& profile : profiles) {
    most = std::max(
        most, Picture::BytesFor(static_cast<int32_t>(profile.width), static_cast<int32_t>(profile.height)));
  }
  return most;
}

}  // namespace

RemoteUser::RemoteUser(const Context& context, Link& link, std::string uid)
    : m_context(context), m_link(link), m_uid(std::move(uid)) {
  m_context.callbacks.Tell(&Delegate::didJoinedOfUid, m_uid, m_context.statistics.Elapsed());
}

RemoteUser::~RemoteUser() {
  for (const StreamKind kind : kStreamKinds) {
    // Only the mixer is cleaned up here, without reports to the delegate. After OnGone no streams
    // are left, and the loop does nothing.
    if (m_streams[kind]) m_context.mixer.Remove(m_streams[kind]->description.streamId);
  }
}

void RemoteUser::OnPresence(const Presence& presence) {
  ReportFlags(presence.flags);
  for (const StreamKind kind : kStreamKinds) {
    const auto& offer = presence.streams[kind];
    auto& stream = m_streams[kind];
    // The serial is the stream's identity: while it stays, the subscription, mappings and last
    // shape survive a changed offer. With a new serial the old stream is reported as removed
    // before its successor is added.
    if (stream && offer && stream->demand.serial == offer->serial) {
      stream->description = Describe(m_uid, kind, *offer);
      Bound(*stream);
      continue;
    }
    RemoveStream(kind);
    if (offer) AddStream(kind, *offer);
  }
}

void RemoteUser::OnVideo(const VideoFrame& frame, const UniqueFd& descriptor) {
  // Frames that were under way when we stopped wanting them still arrive.
  auto& stream = m_streams[frame.kind];
  if (!stream || !stream->demand.video) return;
  // Counted before the buffer is mapped, so that surplus frames cost no mapping.
  if (!stream->frames.Take()) {
    return m_context.callbacks.LogFromPeer(
        "frames beyond their rate", "left out frames of " + m_uid + " beyond twice their stream's rate");
  }

  const size_t bytes = Picture::BytesFor(frame.width, frame.height);
  auto buffer = stream->mappings.Map(frame.buffer, descriptor, bytes, stream->mostBytes);
  if (!buffer) {
    return m_context.callbacks.LogFromPeer("unreadable frames", "cannot read a frame from " + m_uid);
  }

  m_context.statistics.traffic.rxVideo += bytes;
  const Picture picture{std::move(buffer), frame.timestampMs, frame.width, frame.height, frame.rotation};
  ReportShape(*stream, picture);
  m_context.callbacks.Show(frame.kind, picture, m_uid);
}

void RemoteUser::OnAudio(const AudioBlock& block) {
  auto& stream = m_streams[block.kind];
  // Late blocks must stop here, since AudioMixer::Add would create anew the source that
  // UpdateDemands has removed.
  if (!stream || !stream->demand.audio) return;

  Statistics& statistics = m_context.statistics;
  statistics.traffic.rxAudio += std::span(block.samples).size_bytes();
  statistics.NoteSound(m_uid, block.samples);
  if (!std::exchange(stream->heard, true)) {
    m_context.callbacks.Tell(&Delegate::firstRemoteAudioFrameOfUid, m_uid, statistics.Elapsed());
  }
  m_context.mixer.Add(stream->description.streamId, block.samples);
  m_context.callbacks.Play(block.samples, m_uid);
}

void RemoteUser::OnGone(VireoUserOfflineReason reason) {
  for (const StreamKind kind : kStreamKinds) RemoveStream(kind);
  m_context.callbacks.Tell(&Delegate::didOfflineOfUid, m_uid, reason);
}

bool RemoteUser::Subscribe(const std::string& streamId, const VireoSubscribeConfig& config) {
  for (const StreamKind kind : kStreamKinds) {
    auto& stream = m_streams[kind];
    if (!stream || stream->description.streamId != streamId) continue;
    stream->subscription = config;
    UpdateDemands();
    // Success means that the choice is stored and any changed demand handed to the link. It is
    // reported even if the reception filters hold back both video and sound.
    m_context.callbacks.Tell(&Delegate::didStreamSubscribed, VireoSubscribeState::kSuccess, streamId, config);
    return true;
  }
  return false;
}

void RemoteUser::UpdateDemands() {
  for (const StreamKind kind : kStreamKinds) {
    auto& stream = m_streams[kind];
    if (!stream) continue;
    const VireoSubscribeConfig& config = stream->subscription;
    // A medium is wanted only if both the subscription and the filter allow it. The index is
    // clamped before it is narrowed, as 256 would otherwise become 0; a negative one gives 0.
    const Demand demand{
        .kind = kind,
        .serial = stream->demand.serial,
        .video = config.subVideo && m_context.reception.video.Admits(m_uid),
        .audio = config.subAudio && m_context.reception.audio.Admits(m_uid),
        .profile = static_cast<uint8_t>(std::clamp<int64_t>(config.videoIndex, 0, kMaxProfiles - 1)),
    };
    // Stores the new demand and compares it with the last one in a single step, so repeated calls
    // without a change send nothing.
    if (std::exchange(stream->demand, demand) != demand) m_link.Send(demand);
    // Drops sound that is still queued, which would otherwise play on after muting. Removing an
    // unknown id does no harm.
    if (!demand.audio) m_context.mixer.Remove(stream->description.streamId);
  }
}

void RemoteUser::Bound(Stream& stream) {
  stream.mostBytes = MostBytes(stream.description.streamProfiles);
  const double framesPerSecond = FramesPerSecond(stream.description.streamProfiles);
  // OnPresence comes here even when only a flag changed, and a new budget starts its count over,
  // so it is replaced only for a different rate. A single profile of 1 frame per second gives a
  // rate of 2 and a burst raised to 4.
  if (std::exchange(stream.framesPerSecond, framesPerSecond) != framesPerSecond) {
    // A sender lets a few frames of a slow profile go at once too.
    constexpr double kLeastBurst = 4;
    stream.frames = Budget(std::max(framesPerSecond, kLeastBurst), framesPerSecond);
  }
}

void RemoteUser::ReportFlags(const UserFlags& flags) {
  static constexpr std::pair<bool UserFlags::*, void (Delegate::*)(bool, const std::string&)> kReports[] = {
      {&UserFlags::videoEnabled, &Delegate::didVideoEnabled},
      {&UserFlags::audioEnabled, &Delegate::didAudioEnabled},
      {&UserFlags::localVideoEnabled, &Delegate::didLocalVideoEnabled},
      {&UserFlags::localAudioEnabled, &Delegate::didLocalAudioEnabled},
      {&UserFlags::videoMuted, &Delegate::didVideoMuted},
      {&UserFlags::audioMuted, &Delegate::didAudioMuted},
  };
  // Compares with the flags of the previous presence, so m_flags is replaced only after the loop.
  // A flag without a row in the table goes unreported.
  for (const auto& [flag, report] : kReports) {
    if (flags.*flag != m_flags.*flag) m_context.callbacks.Tell(report, flags.*flag, m_uid);
  }
  m_flags = flags;
}

void RemoteUser::AddStream(StreamKind kind, const StreamOffer& offer) {
  const VireoStream description = Describe(m_uid, kind, offer);
  m_streams[kind] = Stream{description, Demand{.kind = kind, .serial = offer.serial}};
  Bound(*m_streams[kind]);
  m_context.callbacks.Tell(&Delegate::didStreamAdded, description);
  if (m_context.reception.autoSubscribe) {
    Subscribe(description.streamId, {.subVideo = offer.hasVideo, .subAudio = offer.hasAudio});
  }
}

void RemoteUser::RemoveStream(StreamKind kind) {
  auto& stream = m_streams[kind];
  if (!stream) return;
  m_context.mixer.Remove(stream->description.streamId);
  // Told before the reset, which destroys the description.
  m_context.callbacks.Tell(&Delegate::didStreamRemoved, stream->description);
  stream.reset();
}

void RemoteUser::ReportShape(Stream& stream, const Picture& picture) {
  const std::array shape{picture.width, picture.height, picture.rotation};
  // The shape is empty until a stream's first picture, so a stream published anew reports a first
  // frame again. Later a change of rotation alone also counts as a size change.
  if (!stream.shape) {
    m_context.callbacks.Tell(stream.description.isScreen ? &Delegate::firstRemoteScreenFrameOfUid
                                                         : &Delegate::firstRemoteVideoFrameOfUid,
                             m_uid, picture.Dimensions(), m_context.statistics.Elapsed());
  } else if (stream.shape != shape) {
    m_context.callbacks.Tell(&Delegate::didStreamSizeChange, m_uid, picture.width, picture.height,
                             picture.rotation);
  }
  stream.shape = shape;
}

}  // namespace platform::engine_kit
