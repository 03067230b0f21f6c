/*
 * Checks that six capital letters turn into a four-byte message and back, that bad input is
 * refused, and what a message beyond the last key gives.
 */
#include <gtest/gtest.h>

#include "addons/halvoran-uss/src/ShareKeyEncoder.h"

namespace HALVORAN_USS {
namespace {

TEST(ShareKeyEncoder, KnownKeysAndTheirMessages) {
  const std::pair<std::string, std::string> cases[] = {
      {"ABCDEF", "\x10\x54\xAB\x8F"}, {"AAAAAA", "\x10\x10\x10\x10"}, {"ZZZZZZ", "\xC2\xC8\xF8\x8F"}};
  for (const auto& [key, message] : cases) {
    std::string text;
    EXPECT_TRUE(ShareKeyEncoder::Encode(key, text));
    EXPECT_EQ(text, message);
    EXPECT_TRUE(ShareKeyEncoder::Decode(message, text));
    EXPECT_EQ(text, key);
  }
}

TEST(ShareKeyEncoder, RefusesWhatIsInvalidAndKeepsTheOutput) {
  std::string text = "before";
  // '@' and '[' are the neighbours of 'A' and 'Z', and the last key has six bytes but only five
  // characters.
  for (const char* key : {"", "ABCDE", "ABCDEFG", "ABCDEf", "@BCDEF", "ABC[EF", "ABCD\xC3\x84"}) {
    EXPECT_FALSE(ShareKeyEncoder::Encode(key, text)) << key;
  }
  for (const char* message :
       {"\x10\x10\x10", "\x10\x10\x10\x10\x10", "\x10\x10\x0F\x10", "\x10\x54\xAB\x8E", "\xFF\xFF\xFF\xFF"}) {
    EXPECT_FALSE(ShareKeyEncoder::Decode(message, text));
  }
  // One string serves all the refused calls, so a write by any of them would show here.
  EXPECT_EQ(text, "before");
}

TEST(ShareKeyEncoder, AValueBeyondTheLastKeyWrapsInTheFirstLetter) {
  std::string key;
  // Six letters make 308,915,776 keys, fewer than four bytes can hold, so a message can pass its
  // check and still lie beyond ZZZZZZ.
  ASSERT_TRUE(ShareKeyEncoder::Decode("\xFF\xFF\xFF\x17", key));
  EXPECT_EQ(key.front(), 'I');
}

}  // namespace
}  // namespace HALVORAN_USS
