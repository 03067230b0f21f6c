#pragma once

#include <optional>
#include <string>

#include "platform/base/include/OwnFiles.h"

namespace HALVORAN_LOG {

/// The absolute, canonical form of `path`, created if it is missing; nothing when that fails, or when another
/// user could put or swap files in it (both said on standard output).
std::optional<std::string> PrepareLogFolder(const std::string& path);

/// Says on standard output why files are not made in `folder`.
void SayUnusableFolder(const std::string& folder, platform::FolderTrust trust);

}  // namespace HALVORAN_LOG
