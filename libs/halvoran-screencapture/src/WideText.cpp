/*
 * Decodes UTF-8 strictly, one code point per pass, and gives up the whole text at the first
 * malformed sequence.
 */
#include "libs/halvoran-screencapture/src/WideText.h"

#include <array>
#include <bit>

namespace HALVORAN_SCREENCAPTURE {

std::optional<std::wstring> DecodeUtf8(std::string_view text) {
  constexpr std::array<wchar_t, 5> kSmallestOfLength{0, 0, 0x80, 0x800, 0x10000};
  std::wstring wide;
  while (!text.empty()) {
    const auto lead = static_cast<unsigned char>(text.front());
    const size_t ones = std::countl_one(lead);
    const size_t length = std::max<size_t>(ones, 1);
    if (ones == 1 || ones > 4 || length > text.size()) return std::nullopt;

    // The mask keeps the lead byte's payload: 0xE2 has three leading ones and leaves 2, and 0x82
    // and 0xAC complete it to 0x20AC.
    wchar_t code = lead & 0x7F >> ones;
    for (const char next : text.substr(1, length - 1)) {
      if ((next & 0xC0) != 0x80) return std::nullopt;
      code = code << 6 | (next & 0x3F);
    }
    const bool isSurrogate = code >= 0xD800 && code <= 0xDFFF;
    // Rejects overlong forms too: 0xC0 0x80 decodes to 0, below the 0x80 that two bytes require.
    if (code < kSmallestOfLength[length] || code > 0x10FFFF || isSurrogate) return std::nullopt;
    wide += code;
    text.remove_prefix(length);
  }
  return wide;
}

}  // namespace HALVORAN_SCREENCAPTURE
