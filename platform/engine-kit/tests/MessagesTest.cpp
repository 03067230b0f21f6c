/*
 * Checks the byte form in which participants exchange messages, by passing them through Encode and
 * Decode. One test fixes the layout byte by byte, one takes messages at their upper limits there
 * and back, and one feeds in values that must be refused. Encode writes even invalid values, so
 * the refusals tested here are Decode's.
 */
#include <gtest/gtest.h>

#include "platform/engine-kit/linux/Messages.h"
#include "platform/engine-kit/linux/Sound.h"

namespace platform::engine_kit {
namespace {

// A presence with one camera stream, for tests that vary its list of profiles.
Presence Offering(std::vector<VireoVideoSolution> profiles) {
  return {.flags = {.audioMuted = true},
          .streams = {.camera = StreamOffer{7, true, true, std::move(profiles)}}};
}

TEST(MessagesTest, TheLayoutIsWhatOtherBuildsExpect) {
  // One byte for the kind, four for the version with the lowest first, then each text behind a
  // length of two bytes: "bc" becomes 2, 0, 'b', 'c'. That is 1 + 4 + 3 + 4 + 3 = 15 bytes, given
  // explicitly because the text contains zeros.
  const std::vector<std::byte> packet = Encode(Hello{.appId = "a", .channel = "bc", .uid = "d"});
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(packet.data()), packet.size()), std::string("\0"
                                                                                                  "\1\0\0\0"
                                                                                                  "\1\0a"
                                                                                                  "\2\0bc"
                                                                                                  "\1\0d",
                                                                                                  15));
}

TEST(MessagesTest, TheLargestOfEachKindSurvivesWholeAndOnlyWhole) {
  const std::string name(kMaxNameBytes, 'x');
  const Message messages[] = {
      Hello{.appId = name, .channel = name, .uid = name},
      Offering(std::vector<VireoVideoSolution>(kMaxProfiles, {640, 360, 15, 800, VireoScaleMode::kCrop})),
      Demand{StreamKind::kScreen, 7, true, false, kMaxProfiles - 1},
      VideoFrame{StreamKind::kScreen, 1, 2, 16384, 16384, 270},
      Release{9},
      AudioBlock{StreamKind::kScreen, std::vector<int16_t>(kBlockSamples, -2)},
      Goodbye{},
  };
  for (const Message& message : messages) {
    SCOPED_TRACE(message.index());
    std::vector<std::byte> packet = Encode(message);
    EXPECT_LE(packet.size(), kMaxMessageBytes);
    // Compares the bytes of a second encoding, which covers each field that is sent.
    EXPECT_EQ(Encode(Decode(packet).value()), packet);
    // A packet cut off at any point must be refused, down to the empty one.
    for (size_t size = 0; size < packet.size(); ++size) ASSERT_FALSE(Decode(std::span(packet).first(size)));
    // Adds a single zero byte: what is left over after a message makes it invalid too.
    packet.emplace_back();
    EXPECT_FALSE(Decode(packet));
  }
}

TEST(MessagesTest, ValuesOutOfRangeAreRefused) {
  // Most entries lie just past a limit, such as a profile index equal to the number allowed. A
  // width of 2^32 does not fit 32 bits and must not be cut down to 0, and 3 samples cannot be
  // shared out to two channels.
  const Message messages[] = {
      Hello{.version = kProtocolVersion + 1, .channel = "c", .uid = "u"},
      Hello{.channel = "c"},
      Hello{.channel = "c", .uid = std::string(kMaxNameBytes + 1, 'x')},
      Offering(std::vector<VireoVideoSolution>(kMaxProfiles + 1, {640, 360, 15})),
      Offering({{int64_t{1} << 32, 360, 15}}),
      Demand{.kind = StreamKind{2}},
      Demand{.profile = kMaxProfiles},
      VideoFrame{.width = -2, .height = -2},
      VideoFrame{.width = 2, .height = 2, .rotation = 360},
      AudioBlock{},
      AudioBlock{.samples = {1, 2, 3}},
  };
  // Prints the index of the entry that was wrongly accepted.
  for (const Message& message : messages) EXPECT_FALSE(Decode(Encode(message))) << &message - messages;

  std::vector<std::byte> packet = Encode(Presence{});
  // The first byte after the kind. Taking 2 for true would give one message two spellings.
  packet[1] = std::byte{2};  // a truth value
  EXPECT_FALSE(Decode(packet));
}

}  // namespace
}  // namespace platform::engine_kit
