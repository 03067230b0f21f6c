#include "libs/halvoran-common/src/PathUtil.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>

namespace HALVORAN_COMMON::PathUtil {

bool CreateDirPath(const std::string& path) {
  if (path.empty()) return true;
  std::error_code error;
  std::filesystem::create_directories(path, error);
  if (!error) return true;

  std::printf("createDirectoryAtPath failed,%s,code = %d\n", error.message().c_str(), error.value());
  std::fflush(stdout);
  return false;
}

std::vector<std::string> ListNames(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code error;
  for (std::filesystem::directory_iterator entry(folder, error), end; entry != end; entry.increment(error)) {
    names.push_back(entry->path().filename());
  }
  return names;
}

void RemoveNames(const std::string& folder, const std::vector<std::string>& names) {
  const std::string prefix = folder + '/';
  for (const std::string& name : names) unlink((prefix + name).c_str());
}

}  // namespace HALVORAN_COMMON::PathUtil
