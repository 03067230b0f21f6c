#pragma once

#include <string>

#include "libs/halvoran-common/src/StringUtil.h"

namespace HALVORAN_VIREO {

/// The capture module's text, one code point in each character, in UTF-8. Empty for text that holds a
/// surrogate or a number that is no code point.
inline std::string wstring_to_utf8(const std::wstring& text) {
  return HALVORAN_COMMON::StringUtil::UnicodeToUtf8(text);
}

}  // namespace HALVORAN_VIREO
