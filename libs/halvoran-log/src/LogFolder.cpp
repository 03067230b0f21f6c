#include "libs/halvoran-log/src/LogFolder.h"

#include <filesystem>

#include "libs/halvoran-common/src/PathUtil.h"

namespace HALVORAN_LOG {

std::optional<std::string> PrepareLogFolder(const std::string& path) {
  if (!HALVORAN_COMMON::PathUtil::CreateDirPath(path)) return std::nullopt;
  std::error_code error;
  std::string folder = std::filesystem::canonical(path, error);
  if (error) return std::nullopt;
  return folder;
}

}  // namespace HALVORAN_LOG
