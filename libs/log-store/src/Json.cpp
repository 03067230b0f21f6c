#include "libs/log-store/src/Json.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <bit>

namespace ostrel {

bool IsValidUtf8(std::string_view text) {
  constexpr std::array<char32_t, 5> kSmallestOfLength{0, 0, 0x80, 0x800, 0x10000};
  for (size_t at = 0; at < text.size();) {
    const auto lead = static_cast<uint8_t>(text[at++]);
    if (lead < 0x80) continue;

    const size_t length = std::countl_one(lead);
    if (length < 2 || length > 4 || text.size() - at < length - 1) return false;
    char32_t code = lead & (0xFF >> length);
    for (const char next : text.substr(at, length - 1)) {
      if ((next & 0xC0) != 0x80) return false;
      code = code << 6 | (next & 0x3F);
    }
    const bool isSurrogate = code >= 0xD800 && code <= 0xDFFF;
    if (code < kSmallestOfLength[length] || code > 0x10FFFF || isSurrogate) return false;
    at += length - 1;
  }
  return true;
}

std::string_view ValidOr(const char* text, std::string_view replacement) {
  return text != nullptr && IsValidUtf8(text) ? text : replacement;
}

JsonObject::JsonObject() {
  constexpr size_t kUsualSize = 512;
  m_text.reserve(kUsualSize);
  m_text += '{';
}

void JsonObject::Add(std::string_view key, std::string_view text) {
  const auto needsEscape = [](uint8_t byte) { return byte < 0x20 || byte == '"' || byte == '\\'; };
  AppendKey(key);
  m_text += '"';
  while (true) {
    const size_t plain = std::ranges::find_if(text, needsEscape) - text.begin();
    m_text.append(text, 0, plain);
    if (plain == text.size()) break;
    AppendEscape(text[plain]);
    text.remove_prefix(plain + 1);
  }
  m_text += '"';
}

void JsonObject::Add(std::string_view key, int64_t number) {
  AppendKey(key);
  m_text += fmt::format_int(number).c_str();
}

void JsonObject::Add(std::string_view key, std::span<const int32_t> numbers) {
  AppendKey(key);
  m_text += fmt::format("[{}]", fmt::join(numbers, ","));
}

std::string JsonObject::Finish() && { return std::move(m_text += '}'); }

void JsonObject::AppendKey(std::string_view key) {
  if (m_text.size() > 1) m_text += ',';
  m_text += '"';
  m_text += key;
  m_text += '"';
  m_text += ':';
}

void JsonObject::AppendEscape(char character) {
  switch (character) {
    case '"': m_text += "\\\""; break;
    case '\\': m_text += "\\\\"; break;
    case '\b': m_text += "\\b"; break;
    case '\f': m_text += "\\f"; break;
    case '\n': m_text += "\\n"; break;
    case '\r': m_text += "\\r"; break;
    case '\t': m_text += "\\t"; break;
    default: m_text += fmt::format("\\u{:04x}", static_cast<int>(character));
  }
}

}  // namespace ostrel
