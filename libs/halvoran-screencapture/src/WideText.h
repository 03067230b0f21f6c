#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace HALVORAN_SCREENCAPTURE {

/// The code points of a UTF-8 text; nothing unless it is well-formed.
std::optional<std::wstring> DecodeUtf8(std::string_view text);

}  // namespace HALVORAN_SCREENCAPTURE
