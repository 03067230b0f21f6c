#include "libs/halvoran-log/src/LogFolder.h"

#include <cstdio>
#include <filesystem>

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
  std::printf("log folder %s %s\n", folder.c_str(), std::string(platform::Describe(trust)).c_str());
  std::fflush(stdout);
}

}  // namespace HALVORAN_LOG
