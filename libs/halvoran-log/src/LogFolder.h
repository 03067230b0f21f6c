#pragma once

#include <optional>
#include <string>

namespace HALVORAN_LOG {

/// The absolute, canonical form of `path`, created if it is missing; nothing when that fails, or when another
/// user could put or swap files in it (both said on standard output).
std::optional<std::string> PrepareLogFolder(const std::string& path);

}  // namespace HALVORAN_LOG
