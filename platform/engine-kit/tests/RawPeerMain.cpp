// kit-raw-peer <app id> <channel> <uid> flood
// kit-raw-peer <app id> <channel> <uid> guests <count>
// kit-raw-peer <app id> <channel> <uid> callers <count>
// kit-raw-peer <app id> <channel> <uid> hellos
// kit-raw-peer <app id> <channel> <uid> sparse
// kit-raw-peer <app id> <channel> <uid> frames
//
// Peers of no engine, which speak the kit's protocol to the participants of a channel in the default folder
// until their input ends. "flood" says hello as <uid> and announces a new camera stream as fast as it can,
// calling again whenever it is dropped, and then prints how many announcements and calls it made. "guests"
// says hello <count> times, as <uid>0, <uid>1 and so on, and prints how many of them stay each time that
// some are refused. "callers" does the same, but says nothing. "hellos" calls, says hello as <uid> and hangs
// up, again and again, and then prints how many hellos it said. "sparse" says hello as <uid>, announces a
// camera stream without profiles and lends frames of the largest size a hundred times a second, in memory of
// which it never wrote a byte, and then prints how many it lent. "frames" says hello as <uid>, announces a
// camera stream of 64x64 at 30 frames a second and lends one small picture as fast as it can, and then prints
// how many times it lent it.
#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/engine-kit/linux/Link.h"
#include "platform/engine-kit/linux/Picture.h"
#include "platform/engine-kit/linux/Rendezvous.h"

namespace {

using namespace platform;
using namespace platform::engine_kit;

bool InputEnds() {
  pollfd input{.fd = STDIN_FILENO, .events = POLLIN};
  return poll(&input, 1, 0) > 0;
}

/// Connections to everybody in the channel, each greeted as `self` unless `silent`.
std::vector<UniqueFd> Call(const Hello& self, bool silent = false) {
  std::vector<UniqueFd> others;
  try {
    // Under a name of its own, so that it never stands in the way of a participant of that uid.
    Rendezvous caller(Rendezvous::DefaultFolder(), {self.version, self.appId, self.channel, self.uid + "~"});
    while (UniqueFd other = caller.TakeConnection()) others.push_back(std::move(other));
  } catch (const std::system_error&) {
  }
  for (const UniqueFd& other : others) {
    if (!silent) SendPacket(other, Encode(self));
  }
  return others;
}

/// False once the other has hung up. What it says is read and forgotten.
bool Drain(const UniqueFd& connection) {
  std::array<std::byte, kMaxMessageBytes> packet;
  ssize_t size = 0;
  while ((size = recv(connection.Get(), packet.data(), packet.size(), MSG_DONTWAIT)) > 0) {
  }
  return size < 0 && errno == EAGAIN;
}

void Flood(const Hello& self) {
  uint64_t announcements = 0;
  uint64_t calls = 0;
  std::vector<UniqueFd> others;
  for (uint32_t serial = 1; !InputEnds(); ++serial) {
    std::erase_if(others, [](const UniqueFd& other) { return !Drain(other); });
    if (others.empty()) {
      others = Call(self);
      calls += others.size();
      continue;
    }
    Presence presence;
    presence.streams.camera = StreamOffer{.serial = serial, .hasVideo = true};
    for (const UniqueFd& other : others) announcements += SendPacket(other, Encode(presence));
  }
  std::printf("%llu announcements, %llu calls\n", static_cast<unsigned long long>(announcements),
              static_cast<unsigned long long>(calls));
}

void Guests(const Hello& self, int count, bool silent) {
  std::vector<UniqueFd> guests;
  for (int i = 0; i < count; ++i) {
    Hello guest = self;
    guest.uid += std::to_string(i);
    for (UniqueFd& other : Call(guest, silent)) guests.push_back(std::move(other));
  }
  std::printf("%zu guests\n", guests.size());
  std::fflush(stdout);
  for (size_t stayed = guests.size(); !InputEnds(); poll(nullptr, 0, 100)) {
    std::erase_if(guests, [](const UniqueFd& guest) { return !Drain(guest); });
    if (guests.size() == stayed) continue;
    stayed = guests.size();
    std::printf("%zu guests stayed\n", stayed);
    std::fflush(stdout);
  }
}

void Hellos(const Hello& self) {
  uint64_t hellos = 0;
  while (!InputEnds()) hellos += Call(self).size();
  std::printf("%llu hellos\n", static_cast<unsigned long long>(hellos));
}

/// Sealed memory of `size` bytes, none of which has been written, so that it costs nothing.
UniqueFd SparseBuffer(size_t size) {
  UniqueFd fd(memfd_create("sparse", MFD_CLOEXEC | MFD_ALLOW_SEALING));
  if (ftruncate(fd.Get(), static_cast<off_t>(size)) != 0) return {};
  fcntl(fd.Get(), F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW);
  return fd;
}

void Sparse(const Hello& self) {
  constexpr size_t kBuffers = 4;
  std::vector<UniqueFd> buffers;
  for (size_t i = 0; i < kBuffers; ++i)
    buffers.push_back(SparseBuffer(Picture::BytesFor(kMaxPictureSide, kMaxPictureSide)));
  std::vector<UniqueFd> others = Call(self);
  Presence presence;
  presence.streams.camera = StreamOffer{.serial = 1, .hasVideo = true};
  for (const UniqueFd& other : others) SendPacket(other, Encode(presence));

  uint64_t lent = 0;
  for (uint64_t id = 0; !InputEnds() && !others.empty(); ++id, poll(nullptr, 0, 10)) {
    std::erase_if(others, [](const UniqueFd& other) { return !Drain(other); });
    const Message frame = VideoFrame{.kind = StreamKind::kCamera,
                                     .buffer = id % kBuffers + 1,
                                     .width = kMaxPictureSide,
                                     .height = kMaxPictureSide};
    for (const UniqueFd& other : others)
      lent += SendPacket(other, Encode(frame), buffers[id % kBuffers].Get());
  }
  std::printf("%llu frames lent\n", static_cast<unsigned long long>(lent));
}

void Frames(const Hello& self) {
  constexpr int32_t kSide = 64;
  const UniqueFd buffer = SparseBuffer(Picture::BytesFor(kSide, kSide));
  std::vector<UniqueFd> others = Call(self);
  Presence presence;
  presence.streams.camera = StreamOffer{
      .serial = 1, .hasVideo = true, .profiles = {{.width = kSide, .height = kSide, .frameRate = 30}}};
  for (const UniqueFd& other : others) SendPacket(other, Encode(presence));

  const std::vector<std::byte> frame =
      Encode(VideoFrame{.kind = StreamKind::kCamera, .buffer = 1, .width = kSide, .height = kSide});
  uint64_t lent = 0;
  while (!InputEnds() && !others.empty()) {
    std::erase_if(others, [](const UniqueFd& other) { return !Drain(other); });
    for (const UniqueFd& other : others) lent += SendPacket(other, frame, buffer.Get());
  }
  std::printf("%llu frames lent\n", static_cast<unsigned long long>(lent));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) return 2;
  const Hello self{.appId = argv[1], .channel = argv[2], .uid = argv[3]};
  const std::string mode = argv[4];
  if (mode == "flood") {
    Flood(self);
  } else if (mode == "frames") {
    Frames(self);
  } else if (mode == "sparse") {
    Sparse(self);
  } else if (mode == "hellos") {
    Hellos(self);
  } else if ((mode == "guests" || mode == "callers") && argc == 6) {
    Guests(self, std::stoi(argv[5]), mode == "callers");
  } else {
    return 2;
  }
  return 0;
}
