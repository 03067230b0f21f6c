#include <gtest/gtest.h>

#include <string>

#include "platform/base/include/OutsideText.h"

namespace platform {
namespace {

using namespace std::string_literals;

TEST(OutsideText, LetsInOnlyWellFormedTextWithoutControlsAndShowsTheRestEscaped) {
  const struct {
    std::string text;
    bool plain;
    std::string escaped;
  } cases[] = {
      {"bob", true, "bob"},
      {"bø € 𝄞", true, "bø € 𝄞"},
      {"a\\x0A\\", true, "a\\\\x0A\\\\"},  // reads as itself, not as an escaped line feed
      {"", true, ""},
      {"bob\n12:00 [info] ann left", false, "bob\\x0A12:00 [info] ann left"},
      {"b\0b"s, false, "b\\x00b"},
      {"\x1b[2J\x7f", false, "\\x1B[2J\\x7F"},
      {"a\u0085b", false, "a\\u0085b"},                     // a C1 line break
      {"\xff\xfe", false, "\\xFF\\xFE"},                    // never in UTF-8
      {"\xc3", false, "\\xC3"},                             // cut short
      {"\xc3(", false, "\\xC3("},                           // a lead without its follower
      {"\xc0\xaf", false, "\\xC0\\xAF"},                    // an overlong "/"
      {"\xed\xa0\x80", false, "\\xED\\xA0\\x80"},           // a surrogate
      {"\xf4\x90\x80\x80", false, "\\xF4\\x90\\x80\\x80"},  // beyond U+10FFFF
  };
  for (const auto& [text, plain, escaped] : cases) {
    EXPECT_EQ(IsPlainText(text), plain) << escaped;
    EXPECT_EQ(Escaped(text), escaped);
  }
}

}  // namespace
}  // namespace platform
