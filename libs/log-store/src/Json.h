#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace ostrel {

bool IsValidUtf8(std::string_view text);

/// `text`, or `replacement` when it is null or not valid UTF-8.
std::string_view ValidOr(const char* text, std::string_view replacement);

/// Writes one compact JSON object, escaping no more than JSON requires. Texts must be valid UTF-8.
class JsonObject {
 public:
  JsonObject();

  void Add(std::string_view key, std::string_view text);
  void Add(std::string_view key, int64_t number);
  void Add(std::string_view key, std::span<const int32_t> numbers);

  std::string Finish() &&;

 private:
  void AppendKey(std::string_view key);
  void AppendEscape(char character);

  std::string m_text;
};

}  // namespace ostrel
