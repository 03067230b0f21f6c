#include "libs/halvoran-common/src/PathUtil.h"

#include <unistd.h>

#include <filesystem>

namespace HALVORAN_COMMON::PathUtil {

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
