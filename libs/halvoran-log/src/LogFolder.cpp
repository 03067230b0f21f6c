#include "libs/halvoran-log/src/LogFolder.h"

#include <cstdio>
#include <filesystem>

#include "libs/halvoran-common/src/PathUtil.h"
#include "platform/base/include/OwnFiles.h"

namespace HALVORAN_LOG {

std::optional<std::string> PrepareLogFolder(const std::string& path) {
  if (!HALVORAN_COMMON::PathUtil::CreateDirPath(path)) return std::nullopt;
  std::error_code error;
  std::string folder = std::filesystem::canonical(path, error);
  if (error) return std::nullopt;
  if (const platform::FolderTrust trust = platform::CheckOwnFolder(folder);
      trust != platform::FolderTrust::kOwn) {
    SayUnusableFolder(folder, trust);
    return std::nullopt;
  }
  return folder;
}

void SayUnusableFolder(const std::string& folder, platform::FolderTrust trust) {
  std::printf("log folder %s %s\n", folder.c_str(), std::string(platform::Describe(trust)).c_str());
  std::fflush(stdout);
}

}  // namespace HALVORAN_LOG
