#pragma once

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/include/OwnFiles.h"

// What other processes of the user must find by a fixed name, and no other user may take first or read: the
// meetings' sockets, the key of the crash notices.

namespace platform {

/// Whether `folder` is a folder of ours that nobody else may enter, on a way that nobody else may change.
inline bool IsPrivateFolder(const std::filesystem::path& folder) {
  struct stat status {};
  return folder.is_absolute() && stat(folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode) &&
         status.st_uid == geteuid() && (status.st_mode & 077) == 0 &&
         CheckOwnFolder(folder.string()) == FolderTrust::kOwn;
}

/// The home of our user as the system knows it, whatever the environment says.
inline std::filesystem::path UserHome() {
  passwd entry{};
  passwd* found = nullptr;
  std::array<char, 4096> texts{};
  if (getpwuid_r(geteuid(), &entry, texts.data(), texts.size(), &found) != 0 || !found || !entry.pw_dir) {
    return {};
  }
  return entry.pw_dir;
}

/// Where the entry `name` of ours belongs: in the session's runtime folder when it is set and private to us,
/// otherwise hidden in the home that the system gives our user, when that is our own. Nothing elsewhere.
inline std::optional<std::filesystem::path> PrivatePlace(std::string_view name) {
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && IsPrivateFolder(runtime)) {
    return std::filesystem::path(runtime) / name;
  }
  const std::filesystem::path home = UserHome();
  struct stat status {};
  if (home.is_absolute() && stat(home.c_str(), &status) == 0 && status.st_uid == geteuid() &&
      CheckOwnFolder(home.string()) == FolderTrust::kOwn) {
    return home / ("." + std::string(name));
  }
  return std::nullopt;
}

}  // namespace platform
