#include "libs/log-store/src/OwnFolder.h"

#include <fcntl.h>
#include <fmt/core.h>
#include <unistd.h>

#include <cstdio>

#include "platform/base/include/OwnFolder.h"

namespace ostrel {

bool PrepareOwnFolder(std::string_view kind, const std::string& folder) {
  const std::string path = folder.empty() ? "." : folder;
  const platform::FolderTrust trust = platform::MakeOwnFolder(path);
  std::string_view reason = platform::Describe(trust);
  if (trust == platform::FolderTrust::kOwn) {
    if (faccessat(AT_FDCWD, path.c_str(), W_OK | X_OK, AT_EACCESS) == 0) return true;
    reason = "cannot be written";
  }
  SayUnusableFolder(kind, path, reason);
  return false;
}

void SayUnusableFolder(std::string_view kind, const std::string& folder, std::string_view reason) {
  // The store has no log of its own to tell: the line goes where a host shows a library's complaints.
  std::fputs(fmt::format("{} {} {}\n", kind, folder, reason).c_str(), stderr);
}

}  // namespace ostrel
