#include "libs/halvoran-common/src/StringUtil.h"

#include <bit>
#include <cstdint>

namespace HALVORAN_COMMON::StringUtil {
namespace {

constexpr bool IsCharacter(uint32_t code) { return code < 0xD800 || (code >= 0xE000 && code <= 0x10FFFF); }

constexpr int Utf8Length(uint32_t code) { return 1 + (code >= 0x80) + (code >= 0x800) + (code >= 0x10000); }

}  // namespace

std::wstring Utf8ToUnicode(std::string_view text) {
  std::wstring wide;
  for (auto next = text.begin(); next != text.end();) {
    const auto lead = static_cast<uint8_t>(*next++);
    const int ones = std::countl_one(lead);
    if (ones == 1 || ones > 4) return {};
    const int length = ones == 0 ? 1 : ones;

    uint32_t code = lead & (0x7F >> ones);
    for (int i = 1; i < length; ++i) {
      if (next == text.end() || (*next & 0xC0) != 0x80) return {};
      code = code << 6 | (*next++ & 0x3F);
    }
    if (!IsCharacter(code) || Utf8Length(code) != length) return {};
    wide += static_cast<wchar_t>(code);
  }
  return wide;
}

std::string UnicodeToUtf8(std::wstring_view text) {
  std::string utf8;
  for (const wchar_t character : text) {
    const auto code = std::bit_cast<uint32_t>(character);
    if (!IsCharacter(code)) return {};
    const int length = Utf8Length(code);
    const uint32_t lengthMark = length == 1 ? 0 : 0xFF00 >> length;
    int shift = 6 * (length - 1);
    utf8 += static_cast<char>(lengthMark | code >> shift);
    while ((shift -= 6) >= 0) utf8 += static_cast<char>(0x80 | (code >> shift & 0x3F));
  }
  return utf8;
}

}  // namespace HALVORAN_COMMON::StringUtil
