#pragma once

#include <optional>
#include <string>

#include "platform/base/include/OwnFolder.h"

namespace HALVORAN_LOG {

/// A log folder that passed the check, and its descriptor.
struct LogFolder {
  std::string path;  ///< absolute and canonical
  platform::OwnFolder folder;
};

/// The folder at `path`, made if it is missing and open; nothing when another user could put or swap files in
/// it, said once on standard output. It is judged as it was named: a link on the way is as good as
/// its owner, and is resolved only when it is trusted.
std::optional<LogFolder> PrepareLogFolder(const std::string& path);

/// Says on standard output why files are not made in `folder`, once per folder in the process.
void SayUnusableFolder(const std::string& folder, platform::FolderTrust trust);

}  // namespace HALVORAN_LOG
