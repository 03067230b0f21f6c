#pragma once

#include <algorithm>
#include <span>
#include <string_view>

namespace platform {

/// Fills a fixed character field with `text` and NULs. A longer text is cut between two UTF-8 characters.
inline void CopyText(std::span<char> field, std::string_view text) {
  if (field.empty()) return;
  size_t length = std::min(text.size(), field.size() - 1);
  while (length > 0 && length < text.size() && (text[length] & 0xC0) == 0x80) --length;
  std::fill(std::copy_n(text.begin(), length, field.begin()), field.end(), '\0');
}

/// The text in a fixed character field, which needs no NUL when it is full.
inline std::string_view TextOf(std::span<const char> field) {
  return {field.begin(), std::ranges::find(field, '\0')};
}

}  // namespace platform
