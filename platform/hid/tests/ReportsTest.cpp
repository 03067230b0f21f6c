#include <gtest/gtest.h>

#include "platform/hid/linux/Reports.h"

namespace platform::hid {
namespace {

using Bytes = std::vector<uint8_t>;
using Changes = std::vector<ElementValue>;

constexpr Usage kHookSwitch{0x0B, 0x20};
constexpr Usage kPhoneMute{0x0B, 0x2F};
constexpr Usage kMuteLight{0x08, 0x09};

TEST(InputDecoder, ReportsWhatChangedInEachNumberedReport) {
  InputDecoder decoder(ParseDescriptor(
      Bytes{0x05, 0x0B, 0x09, 0x05, 0xA1, 0x01,              // a headset
            0x85, 0x01, 0x75, 0x01, 0x95, 0x03, 0x81, 0x03,  // report 1: three bits of padding
            0x95, 0x02, 0x09, 0x20, 0x09, 0x2F, 0x81, 0x02,  // hook switch, mute
            0xA4, 0x85, 0x02, 0x15, 0x80, 0x75, 0x08,        // push; report 2: signed bytes
            0x95, 0x01, 0x0B, 0xE0, 0x00, 0x0C, 0x00,        // volume, of another page
            0x81, 0x06, 0xB4,                                // which is relative; pop
            0xFE, 0x02, 0x10, 0x81, 0x02,                    // a long item
            0x75, 0x0C, 0x95, 0x01, 0x09, 0x21, 0x81, 0x02,  // report 1 again: twelve bits
            0xC0}));

  const std::pair<Bytes, Changes> steps[] = {
      {{1, 0b10000, 0, 0}, {{kPhoneMute, 1}}},
      {{1, 0b10000, 0, 0}, {}},
      {{2, 0xFE}, {{{0x0C, 0xE0}, static_cast<uint32_t>(-2)}}},
      {{2, 0xFE}, {{{0x0C, 0xE0}, static_cast<uint32_t>(-2)}}},
      {{2}, {}},
      {{1, 0b00101000, 0, 1}, {{kHookSwitch, 1}, {kPhoneMute, 0}, {{0x0B, 0x21}, 0x801}}},
      {{1, 0b00100000}, {{kHookSwitch, 0}}},
      {{3, 0xFF}, {}},
      {{}, {}},
  };
  for (const auto& [report, changes] : steps) {
    EXPECT_EQ(decoder.Decode(report), changes) << testing::PrintToString(report);
  }
}

TEST(InputDecoder, TurnsAnArrayIntoPressesAndReleases) {
  // No report ids; two slots that count the usages 0x20 to 0x2F from 1.
  InputDecoder decoder(ParseDescriptor(
      Bytes{0x05, 0x0B, 0x15, 0x01, 0x75, 0x08, 0x95, 0x02, 0x19, 0x20, 0x29, 0x2F, 0x81, 0x00}));

  EXPECT_EQ(decoder.Decode(Bytes{16, 0}), (Changes{{kPhoneMute, 1}}));
  EXPECT_EQ(decoder.Decode(Bytes{1, 16}), (Changes{{kHookSwitch, 1}}));
  EXPECT_EQ(decoder.Decode(Bytes{17, 1}), (Changes{{kPhoneMute, 0}}));
}

TEST(SetElements, TouchesOnlyTheBitsOfItsUsage) {
  // Five lights of three bits; the last usage, mute, goes for the last three.
  const auto layouts = ParseDescriptor(
      Bytes{0x05, 0x08, 0x75, 0x03, 0x95, 0x05, 0x09, 0x17, 0x09, 0x18, 0x09, 0x09, 0x91, 0x02});
  ASSERT_EQ(layouts.size(), 1U);
  EXPECT_TRUE(HasElement(layouts[0], kMuteLight));
  EXPECT_FALSE(HasElement(layouts[0], {0x0B, 0x09}));

  Bytes payload(layouts[0].ByteCount(), 0xFF);
  SetElements(layouts[0], kMuteLight, 1, payload);
  EXPECT_EQ(payload, (Bytes{0b01111111, 0b10010010}));
}

TEST(ParseDescriptor, RefusesWhatIsCutShortOrImpossible) {
  const Bytes sound{0x75, 0x08, 0x95, 0x01, 0x81, 0x02};
  ASSERT_EQ(ParseDescriptor(sound).size(), 1U);

  const Bytes endings[] = {
      {0x06, 0x00},                                                              // half a usage page
      {0xFE, 0x09, 0x00},                                                        // a long item without data
      {0xB4},                                                                    // pop without push
      {0x86, 0x00, 0x01},                                                        // report 256
      {0x96, 0x00, 0x40, 0x81, 0x02},                                            // too long a report
      {0x77, 0xFF, 0xFF, 0xFF, 0xFF, 0x97, 0xFF, 0xFF, 0xFF, 0xFF, 0x81, 0x02},  // the longest of all
  };
  for (const Bytes& ending : endings) {
    Bytes descriptor = sound;
    descriptor.insert(descriptor.end(), ending.begin(), ending.end());
    EXPECT_TRUE(ParseDescriptor(descriptor).empty()) << testing::PrintToString(ending);
  }
}

}  // namespace
}  // namespace platform::hid
