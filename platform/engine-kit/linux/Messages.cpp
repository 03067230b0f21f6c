/*
 * Turns a message into the bytes of one packet and back, refusing bytes that don't form an
 * acceptable message. One `Fields` overload per record lists its members in wire order, and
 * `Writer` and `Reader` both walk that list, so the two directions can't drift apart. `Encode`
 * puts the variant index first and then the body; `Decode` reads that byte, picks the matching
 * alternative, fills it, and passes it on only if the packet is used up exactly and `IsValid`
 * agrees.
 */
#include "platform/engine-kit/linux/Messages.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <tuple>
#include <type_traits>

#include "platform/engine-kit/linux/Picture.h"
#include "platform/engine-kit/linux/Sound.h"

namespace platform::engine_kit {
namespace {

// `Writer` and `Reader` copy the bytes of a number unswapped, so a big-endian build would break
// the wire format.
static_assert(std::endian::native == std::endian::little, "numbers are sent as they lie in memory");

// Ignores const, so that one `Fields` overload gives const references to the writer and assignable
// ones to the reader.
template <typename T, typename Record>
concept Is = std::is_same_v<std::remove_const_t<T>, Record>;

template <typename T>
concept Number = std::is_arithmetic_v<T> || std::is_enum_v<T>;

// The fields of each record in the order of the wire, for writing and for reading.
auto Fields(Is<VireoVideoSolution> auto& r) {
  return std::tie(r.width, r.height, r.frameRate, r.maxKbps, r.scaleMode);
}
// The order inside each `tie` is the wire format: moving or adding a field changes what peers must
// send and expect.
auto Fields(Is<StreamOffer> auto& r) { return std::tie(r.serial, r.hasVideo, r.hasAudio, r.profiles); }
auto Fields(Is<UserFlags> auto& r) {
  return std::tie(r.videoEnabled, r.audioEnabled, r.localVideoEnabled, r.localAudioEnabled, r.videoMuted,
                  r.audioMuted);
}
auto Fields(Is<Hello> auto& r) { return std::tie(r.version, r.appId, r.channel, r.uid); }
auto Fields(Is<Presence> auto& r) { return std::tie(r.flags, r.streams.camera, r.streams.screen); }
auto Fields(Is<Demand> auto& r) { return std::tie(r.kind, r.serial, r.video, r.audio, r.profile); }
auto Fields(Is<VideoFrame> auto& r) {
  return std::tie(r.kind, r.buffer, r.timestampMs, r.width, r.height, r.rotation);
}
auto Fields(Is<Release> auto& r) { return std::tie(r.buffer); }
auto Fields(Is<AudioBlock> auto& r) { return std::tie(r.kind, r.samples); }
// An empty tuple still makes this a `Record`, so a goodbye is its type byte alone.
auto Fields(Is<Goodbye> auto&) { return std::tie(); }

template <typename T>
concept Record = requires(T& record) {
  Fields(record);
};

// Matches strings as well as vectors, since both can be resized; an optional can't, and has its
// own overloads.
template <typename T>
concept List = requires(T& list) {
  list.resize(0);
};

class Writer {
 public:
  template <Number T>
  void Put(T value) {
    const auto bytes = std::bit_cast<std::array<std::byte, sizeof value>>(value);
    for (const std::byte byte : bytes) m_packet.push_back(byte);
  }
  template <List T>
  void Put(const T& list) {
    Put(static_cast<uint16_t>(list.size()));
    for (const auto& element : list) Put(element);
  }
  template <typename T>
  void Put(const std::optional<T>& value) {
    Put(value.has_value());
    if (value) Put(*value);
  }
  template <Record T>
  void Put(const T& record) {
    // The comma fold runs left to right, which keeps the fields in the order of `Fields`.
    std::apply([&](const auto&... fields) { (Put(fields), ...); }, Fields(record));
  }

  std::vector<std::byte> Finish() && { return std::move(m_packet); }

 private:
  std::vector<std::byte> m_packet;
};

class Reader {
 public:
  explicit Reader(std::span<const std::byte> packet) : m_rest(packet) {}

  template <Number T>
  bool Get(T& value) {
    if (m_rest.size() < sizeof value) return false;
    std::memcpy(&value, m_rest.data(), sizeof value);
    m_rest = m_rest.subspan(sizeof value);
    return true;
  }
  // These plain overloads win over the `Number` template, so a byte other than 0 or 1 never ends
  // up in a bool, nor an unknown kind in a `StreamKind`.
  bool Get(bool& value) { return GetUpTo(true, value); }
  bool Get(StreamKind& value) { return GetUpTo(StreamKind::kScreen, value); }

  template <List T>
  bool Get(T& list) {
    uint16_t count = 0;
    // Each element takes at least one byte, so a count above the bytes left can't be honoured.
    // Checking first keeps a short packet that claims 65535 elements from causing a large
    // allocation.
    if (!Get(count) || count > m_rest.size()) return false;
    list.resize(count);
    return std::all_of(list.begin(), list.end(), [&](auto& element) { return Get(element); });
  }
  template <typename T>
  bool Get(std::optional<T>& value) {
    bool present = false;
    return Get(present) && (!present || Get(value.emplace()));
  }
  template <Record T>
  bool Get(T& record) {
    // Stops at the first field that fails, leaving the record partly filled; `DecodeAs` then
    // discards it.
    return std::apply([&](auto&... fields) { return (Get(fields) && ...); }, Fields(record));
  }

  bool AtEnd() const { return m_rest.empty(); }

 private:
  template <typename T>
  bool GetUpTo(T last, T& value) {
    uint8_t byte = 0;
    // With `kScreen` as the last value, 0 and 1 pass and 2 is refused before the cast.
    if (!Get(byte) || byte > static_cast<uint8_t>(last)) return false;
    value = static_cast<T>(byte);
    return true;
  }

  std::span<const std::byte> m_rest;
};

bool IsValid(const Presence& presence) {
  return std::ranges::all_of(kStreamKinds, [&](StreamKind kind) {
    const auto& offer = presence.streams[kind];
    return !offer || AreValidProfiles(offer->profiles);
  });
}
// Checks only the protocol's bound, 0 to 7, not how many profiles the stream in question offers.
bool IsValid(const Demand& demand) { return demand.profile < kMaxProfiles; }
bool IsValid(const VideoFrame& frame) {
  return IsValidSize(frame.width, frame.height) && IsValidRotation(frame.rotation);
}
bool IsValid(const Release&) { return true; }
// Refuses an empty block and one that ends partway through a set of channels.
bool IsValid(const AudioBlock& block) {
  const size_t count = block.samples.size();
  return count > 0 && count <= kBlockSamples && count % kChannels == 0;
}
bool IsValid(const Goodbye&) { return true; }

// Steps through the alternatives at compile time until `Index` equals `type`: type 2 passes over
// `Hello` and `Presence` and reads a `Demand`. Type 7 is past the last alternative and yields
// nothing.
template <size_t Index = 0>
std::optional<Message> DecodeAs(uint8_t type, Reader& reader) {
  if constexpr (Index == std::variant_size_v<Message>) {
    return std::nullopt;
  } else {
    if (type != Index) return DecodeAs<Index + 1>(type, reader);
    std::variant_alternative_t<Index, Message> message;
    if (!reader.Get(message) || !reader.AtEnd() || !IsValid(message)) return std::nullopt;
    return message;
  }
}

}  // namespace

// The app id may be empty, but the channel and the uid may not.
bool IsValid(const Hello& hello) {
  const auto isName = [](const std::string& name) { return !name.empty() && name.size() <= kMaxNameBytes; };
  return hello.version == kProtocolVersion && hello.appId.size() <= kMaxNameBytes && isName(hello.channel) &&
         isName(hello.uid);
}

// An empty list passes, so a stream may be offered without profiles.
bool AreValidProfiles(std::span<const VireoVideoSolution> profiles) {
  return profiles.size() <= kMaxProfiles &&
         std::ranges::all_of(profiles, [](const VireoVideoSolution& profile) {
           return IsValidSize(profile.width, profile.height) && profile.frameRate > 0 &&
                  profile.frameRate <= kMaxFrameRate;
         });
}

std::vector<std::byte> Encode(const Message& message) {
  Writer writer;
  writer.Put(static_cast<uint8_t>(message.index()));
  std::visit([&](const auto& body) { writer.Put(body); }, message);
  return std::move(writer).Finish();
}

std::optional<Message> Decode(std::span<const std::byte> packet) {
  Reader reader(packet);
  uint8_t type = 0;
  if (!reader.Get(type)) return std::nullopt;
  return DecodeAs(type, reader);
}

VireoStream Describe(const std::string& uid, StreamKind kind, const StreamOffer& offer) {
  const bool isScreen = kind == StreamKind::kScreen;
  // The serial keeps ids of successive streams apart: uid "ann" with a camera offer of serial 3
  // gives "ann-camera-3".
  return {.uid = uid,
          .streamId = uid + (isScreen ? "-screen-" : "-camera-") + std::to_string(offer.serial),
          .hasVideo = offer.hasVideo,
          .hasAudio = offer.hasAudio,
          .isScreen = isScreen,
          .streamProfiles = offer.profiles};
}

}  // namespace platform::engine_kit
