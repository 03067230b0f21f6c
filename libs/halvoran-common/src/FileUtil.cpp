#include "libs/halvoran-common/src/FileUtil.h"

#include <fcntl.h>
#include <unistd.h>

#include <ctime>

#include "platform/machine/include/Process.h"

namespace HALVORAN_COMMON::FileUtil {

std::string GenerateTempFileWithFixedName(const std::string& fileName) {
  return platform::machine::HomeFolder() + "/" + fileName;
}

std::string generateTempFile(const std::string& suffix) {
  const std::time_t time = std::time(nullptr) + 1;
  std::tm utc{};
  gmtime_r(&time, &utc);
  char date[32];
  std::strftime(date, sizeof date, "%Y-%m-%d %H:%M:%S +0000", &utc);
  return GenerateTempFileWithFixedName(date + suffix);
}

bool FileExistsAtAbsolutePath(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

platform::UniqueFd CreatePrivateFile(const std::string& path) {
  return platform::UniqueFd(open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
}

void DeleteFile(const std::string& path) { unlink(path.c_str()); }

}  // namespace HALVORAN_COMMON::FileUtil
