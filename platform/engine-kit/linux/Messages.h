// What two participants say to each other. A message is one packet: a byte for its type, which is
// its index in `Message`, then its fields in order. Numbers are little-endian, a truth value is
// one byte, texts and lists follow a 16-bit count, and an optional value follows a truth value.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "platform/engine-kit/include/VireoTypes.h"

namespace platform::engine_kit {

inline constexpr uint32_t kProtocolVersion = 1;
inline constexpr size_t kMaxMessageBytes = 4096;
inline constexpr size_t kMaxNameBytes = 255;
inline constexpr size_t kMaxProfiles = 8;
inline constexpr int64_t kMaxFrameRate = 240;

enum class StreamKind : uint8_t { kCamera, kScreen };
inline constexpr std::array kStreamKinds{StreamKind::kCamera, StreamKind::kScreen};

/// One value for each of a user's two streams.
template <typename T>
struct PerStream {
  T camera{};
  T screen{};

  T& operator[](StreamKind kind) { return kind == StreamKind::kCamera ? camera : screen; }
  const T& operator[](StreamKind kind) const { return kind == StreamKind::kCamera ? camera : screen; }
  bool operator==(const PerStream&) const = default;
};

/// A published stream.
struct StreamOffer {
  uint32_t serial = 0;  ///< Tells it from the user's other streams, past and present.
  bool hasVideo = false;
  bool hasAudio = false;
  std::vector<VireoVideoSolution> profiles;

  bool operator==(const StreamOffer&) const = default;
};

/// The switches of a user that the others are told about.
struct UserFlags {
  bool videoEnabled = true;
  bool audioEnabled = true;
  bool localVideoEnabled = true;
  bool localAudioEnabled = true;
  bool videoMuted = false;
  bool audioMuted = false;

  bool operator==(const UserFlags&) const = default;
};

/// The first message in each direction.
struct Hello {
  uint32_t version = kProtocolVersion;
  std::string appId;
  std::string channel;
  std::string uid;
};

/// All there is to know about the sender, sent whole whenever it changes.
struct Presence {
  UserFlags flags;
  PerStream<std::optional<StreamOffer>> streams;

  bool operator==(const Presence&) const = default;
};

/// What the sender wants of one of the receiver's streams from now on.
struct Demand {
  StreamKind kind = StreamKind::kCamera;
  uint32_t serial = 0;
  bool video = false;
  bool audio = false;
  uint8_t profile = 0;

  bool operator==(const Demand&) const = default;
};

/// Lends a picture. The packet carries the descriptor of the memory that holds it.
struct VideoFrame {
  StreamKind kind = StreamKind::kCamera;
  uint64_t buffer = 0;  ///< Names that memory for as long as the sender lives.
  uint64_t timestampMs = 0;
  int32_t width = 0;
  int32_t height = 0;
  int32_t rotation = 0;
};

/// Gives a lent picture back.
struct Release {
  uint64_t buffer = 0;
};

/// Up to 10 ms of sound at 48000 Hz, in stereo.
struct AudioBlock {
  StreamKind kind = StreamKind::kCamera;
  std::vector<int16_t> samples;
};

/// The last message of a user who leaves.
struct Goodbye {};

using Message = std::variant<Hello, Presence, Demand, VideoFrame, Release, AudioBlock, Goodbye>;

bool IsValid(const Hello& hello);
bool AreValidProfiles(std::span<const VireoVideoSolution> profiles);

std::vector<std::byte> Encode(const Message& message);

/// Nothing for a packet that is cut short, runs on, or holds a value that is out of range.
std::optional<Message> Decode(std::span<const std::byte> packet);

/// How a stream of `uid` looks to the delegate.
VireoStream Describe(const std::string& uid, StreamKind kind, const StreamOffer& offer);

}  // namespace platform::engine_kit
