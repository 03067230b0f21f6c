// Plays the input, as packets that each follow a byte of length, to a participant who publishes and receives.
#include <algorithm>
#include <cstdlib>

#include "platform/engine-kit/linux/Engine.h"
#include "platform/engine-kit/tests/RawPeer.h"
#include "platform/engine-kit/tests/TestFrame.h"
#include "tests/support/Files.h"

namespace {

using namespace platform::engine_kit;

// The participant under test, with both media sources external so that no device is needed.
struct Victim : VireoVideoFrameObserver, VireoEngineDelegate {
  Victim() {
    engine.setExternalVideoSource(true);
    engine.setExternalAudioSource(true, kSampleRate, 2, 2);
    engine.registerVideoFrameObserver(this);
    if (engine.joinChannelByKey("", "room", "", "ann", "") != kVireoOk) std::abort();
  }

  bool OnVideoFrame(const VireoVideoFrameData& frame, const std::string&) override {
    // Reads each sample that the frame claims to have, so a plane that reaches beyond its memory
    // shows up here.
    return !SamplesOf(frame).empty();
  }
  bool OnScreenFrame(const VireoVideoFrameData& frame, const std::string& uid) override {
    return OnVideoFrame(frame, uid);
  }

  // Declared before the engine, which uses it until it is destroyed.
  support::TempDir folder;
  std::unique_ptr<FrameBuffer> buffer = FrameBuffer::Create(8192);
  Engine engine{"app", this, folder.Path()};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Joins once and lives through the inputs that follow, so only the peer is new for each input.
  static Victim victim;
  RawPeer eve(victim.folder.Path());
  eve.Say(RawPeer::Self());

  for (auto rest = std::as_bytes(std::span(data, size)); !rest.empty();) {
    // The length is cut to what is left: a 9 followed by 4 bytes gives a packet of 4. A length of
    // 0 gives an empty packet but still uses up its own byte, so the loop ends.
    const auto packet = rest.subspan(1, std::min(std::to_integer<size_t>(rest[0]), rest.size() - 1));
    rest = rest.subspan(1 + packet.size());
    // Whatever is accepted has exactly one spelling.
    if (const auto message = Decode(packet); message && !std::ranges::equal(Encode(*message), packet)) {
      std::abort();
    }
    // The descriptor goes along with each packet, whether or not its kind calls for one.
    eve.Say(packet, victim.buffer->Descriptor());
  }
  eve.HangUp();
  return 0;
}
