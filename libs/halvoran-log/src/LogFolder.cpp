#include "libs/halvoran-log/src/LogFolder.h"

#include <fmt/core.h>

#include <cstdio>
#include <filesystem>

#include "libs/log-store/src/Ostrel.h"

namespace HALVORAN_LOG {

std::optional<LogFolder> PrepareLogFolder(const std::string& path) {
  if (path.empty()) return std::nullopt;
  platform::OwnFolder folder(path);
  if (folder.Descriptor() < 0) {
    SayUnusableFolder(folder.Path(), folder.Trust());
    return std::nullopt;
  }
  // Only trusted links are left on the way, which nobody else can turn elsewhere.
  std::error_code error;
  std::filesystem::path canonical = std::filesystem::weakly_canonical(path, error);
  if (error) return std::nullopt;
  if (!canonical.has_filename()) canonical = canonical.parent_path();  // "/a/b/" names "/a/b"
  return LogFolder{canonical.string(), std::move(folder)};
}

void SayUnusableFolder(const std::string& folder, platform::FolderTrust trust) {
  std::error_code error;
  std::filesystem::path named = std::filesystem::absolute(folder, error).lexically_normal();
  if (!named.has_filename()) named = named.parent_path();  // "/a/b/" names "/a/b"
  // Asked of the store, which the process has once, so that neither another logger nor another library of
  // the process says it again.
  if (first_mention(fmt::format("log folder {}", named.string()).c_str()) == 0) return;
  std::printf("log folder %s %s\n", named.c_str(), std::string(platform::Describe(trust)).c_str());
  std::fflush(stdout);
}

}  // namespace HALVORAN_LOG
