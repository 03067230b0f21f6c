#pragma once

#include <string>
#include <string_view>

/// Wide text holds one code point in each character.
namespace HALVORAN_COMMON::StringUtil {

/// Empty when `text` is not valid UTF-8.
std::wstring Utf8ToUnicode(std::string_view text);

/// Empty when `text` holds a surrogate or a number that is no code point.
std::string UnicodeToUtf8(std::wstring_view text);

}  // namespace HALVORAN_COMMON::StringUtil
