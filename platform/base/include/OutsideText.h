#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <tuple>

// Text that comes from outside (a peer's uid, a window's title, a device's name) may hold any bytes. It is
// let in only as plain text, and a log line shows it with its control characters and its backslashes
// escaped, so that it can neither forge a line nor hide what it is, nor pass for an escape itself.

namespace platform {

namespace detail {

/// The character at the start of some text and its length, which is 0 where the text is not well-formed
/// UTF-8.
struct Utf8Character {
  char32_t code = 0;
  size_t bytes = 0;
};

constexpr Utf8Character FirstCharacter(std::string_view text) {
  const auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
  const uint8_t lead = byte(0);
  if (lead < 0x80) return {lead, 1};
  // The smallest code point of each length refuses overlong forms.
  const auto [bytes, smallest, bits] = lead >= 0xF0   ? std::tuple{4u, 0x10000u, lead & 0x07u}
                                       : lead >= 0xE0 ? std::tuple{3u, 0x800u, lead & 0x0Fu}
                                       : lead >= 0xC0 ? std::tuple{2u, 0x80u, lead & 0x1Fu}
                                                      : std::tuple{0u, 0u, 0u};
  if (bytes == 0 || text.size() < bytes) return {};
  char32_t code = bits;
  for (size_t i = 1; i < bytes; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return {};
    code = (code << 6) | (byte(i) & 0x3Fu);
  }
  const bool isSurrogate = code >= 0xD800 && code <= 0xDFFF;
  if (code < smallest || code > 0x10FFFF || isSurrogate) return {};
  return {code, bytes};
}

/// C0, DEL and C1: what moves a terminal's cursor or ends a line.
constexpr bool IsControl(char32_t code) { return code < 0x20 || (code >= 0x7F && code <= 0x9F); }

}  // namespace detail

/// Whether `text` is well-formed UTF-8 and holds no control character.
constexpr bool IsPlainText(std::string_view text) {
  while (!text.empty()) {
    const detail::Utf8Character character = detail::FirstCharacter(text);
    if (character.bytes == 0 || detail::IsControl(character.code)) return false;
    text.remove_prefix(character.bytes);
  }
  return true;
}

/// Whether `Escaped` leaves `text` as it is: plain text without a backslash.
constexpr bool IsLogText(std::string_view text) {
  return text.find('\\') == std::string_view::npos && IsPlainText(text);
}

/// `text` for a log line: a control character is written "\xNN" (C1 "\u00NN"), and so is each byte that is
/// not part of a well-formed UTF-8 character; a backslash is written twice, so that every escape reads back
/// as one text. Plain text without a backslash is unchanged.
inline std::string Escaped(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size());
  while (!text.empty()) {
    const detail::Utf8Character character = detail::FirstCharacter(text);
    char code[8];
    if (character.code == '\\') {
      std::snprintf(code, sizeof code, "\\\\");
    } else if (character.bytes == 0) {
      std::snprintf(code, sizeof code, "\\x%02X", static_cast<uint8_t>(text.front()));
    } else if (detail::IsControl(character.code)) {
      std::snprintf(code, sizeof code, character.code < 0x80 ? "\\x%02X" : "\\u%04X",
                    static_cast<unsigned>(character.code));
    } else {
      escaped.append(text.substr(0, character.bytes));
      text.remove_prefix(character.bytes);
      continue;
    }
    escaped.append(code);
    text.remove_prefix(character.bytes == 0 ? 1 : character.bytes);
  }
  return escaped;
}

}  // namespace platform
