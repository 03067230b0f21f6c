#include <gtest/gtest.h>

#include "libs/halvoran-common/src/StringUtil.h"

namespace HALVORAN_COMMON::StringUtil {
namespace {

TEST(StringUtil, ConvertsTheFirstAndLastCharacterOfEachLength) {
  const std::string utf8 = "\x01\x7F\u0080\u07FF\u0800\uFFFF\U00010000\U0010FFFF";
  const std::wstring wide = {0x01, 0x7F, 0x80, 0x7FF, 0x800, 0xFFFF, 0x10000, 0x10FFFF};
  EXPECT_EQ(Utf8ToUnicode(utf8), wide);
  EXPECT_EQ(UnicodeToUtf8(wide), utf8);
}

TEST(StringUtil, InvalidTextGivesNothing) {
  // A stray or missing continuation, a cut-off end, an overlong form, a surrogate, two beyond the range.
  for (const char* utf8 : {"a\x80", "a\xC3(", "a\xE4\xB8", "a\xC0\xAF", "a\xED\xA0\x80", "a\xF4\x90\x80\x80",
                           "a\xF8\x88\x80\x80\x80"}) {
    EXPECT_EQ(Utf8ToUnicode(utf8), L"") << testing::PrintToString(utf8);
  }
  for (const wchar_t code : {0xD800, 0xDFFF, 0x110000, -1}) {
    EXPECT_EQ(UnicodeToUtf8(std::wstring{L'a', code}), "");
  }
}

}  // namespace
}  // namespace HALVORAN_COMMON::StringUtil
