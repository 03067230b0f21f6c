#pragma once

#include <array>
#include <optional>
#include <string>

#include "platform/engine-kit/linux/Bounds.h"
#include "platform/engine-kit/linux/Callbacks.h"
#include "platform/engine-kit/linux/Link.h"
#include "platform/engine-kit/linux/Messages.h"
#include "platform/engine-kit/linux/Reception.h"
#include "platform/engine-kit/linux/Sound.h"
#include "platform/engine-kit/linux/Statistics.h"

namespace platform::engine_kit {

/// The receiving half of a connection: follows what another user publishes, asks for what is
/// wanted of it, and hands on what arrives.
class RemoteUser {
 public:
  /// What all remote users of a meeting share.
  struct Context {
    Callbacks& callbacks;
    AudioMixer& mixer;
    const Reception& reception;
    Statistics& statistics;
  };

  /// Reports the user as joined.
  RemoteUser(const Context& context, Link& link, std::string uid);
  ~RemoteUser();
  RemoteUser(const RemoteUser&) = delete;
  RemoteUser& operator=(const RemoteUser&) = delete;

  const std::string& Uid() const { return m_uid; }

  void OnPresence(const Presence& presence);
  void OnVideo(const VideoFrame& frame, const UniqueFd& descriptor);
  void OnAudio(const AudioBlock& block);
  /// Reports the end of the user's streams, then the user.
  void OnGone(VireoUserOfflineReason reason);

  /// False when the stream is not this user's.
  bool Subscribe(const std::string& streamId, const VireoSubscribeConfig& config);
  /// Tells the user what is wanted now, if that has changed.
  void UpdateDemands();

 private:
  struct Stream {
    VireoStream description;
    Demand demand;  ///< As last sent.
    VireoSubscribeConfig subscription;
    FrameMappings mappings;
    std::optional<std::array<int32_t, 3>> shape;  ///< Width, height and rotation so far.
    bool heard = false;
    double framesPerSecond = 0;  ///< What the offer allows, which `frames` holds the stream to.
    Budget frames{0, 0};
    size_t mostBytes = 0;  ///< That a buffer of the stream may hold: as much as its largest profile needs.
  };

  /// Holds the stream to the frame rate and the buffers that its offer allows.
  static void Bound(Stream& stream);
  void ReportFlags(const UserFlags& flags);
  void AddStream(StreamKind kind, const StreamOffer& offer);
  void RemoveStream(StreamKind kind);
  void ReportShape(Stream& stream, const Picture& picture);

  Context m_context;
  Link& m_link;
  std::string m_uid;
  UserFlags m_flags;
  PerStream<std::optional<Stream>> m_streams;
};

}  // namespace platform::engine_kit
