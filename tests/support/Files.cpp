#include "tests/support/Files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>
#include <system_error>

namespace support {

namespace fs = std::filesystem;

namespace {

/// The folders of the TempDirs that have gone. Never destroyed, since the exit reads it.
struct Gone {
  std::mutex mutex;
  std::vector<fs::path> folders;
};

Gone& GoneFolders() {
  static auto* const gone = new Gone;
  return *gone;
}

/// Handlers of the exit run in the reverse order of their registration, so this one comes after those of the
/// loggers that a test made after its first folder. A folder made again is ours: nothing that another user
/// has put in its place is removed.
void RemoveGoneFoldersAgain() {
  const std::scoped_lock lock(GoneFolders().mutex);
  for (const fs::path& folder : GoneFolders().folders) {
    struct stat status {};
    if (lstat(folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == geteuid()) {
      std::error_code ignored;
      fs::remove_all(folder, ignored);
    }
  }
}

}  // namespace

TempDir::TempDir() {
  [[maybe_unused]] static const bool registered = std::atexit(RemoveGoneFoldersAgain) == 0;
  std::string name = fs::temp_directory_path() / "halvoran-XXXXXX";
  if (mkdtemp(name.data()) == nullptr) throw std::system_error(errno, std::generic_category(), name);
  m_path = name;
}

TempDir::~TempDir() {
  std::error_code ignored;  // a test may have handed the folder to another user
  fs::remove_all(m_path, ignored);
  const std::scoped_lock lock(GoneFolders().mutex);
  GoneFolders().folders.push_back(m_path);
}

std::string ReadFile(const fs::path& file) {
  std::ostringstream bytes;
  bytes << std::ifstream(file, std::ios::binary).rdbuf();
  return bytes.str();
}

void WriteFile(const fs::path& file, std::string_view bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << bytes;
}

std::vector<std::string> ListFolder(const fs::path& folder) {
  std::vector<std::string> names;
  std::error_code missing;
  for (const auto& entry : fs::directory_iterator(folder, missing)) names.push_back(entry.path().filename());
  std::ranges::sort(names);
  return names;
}

std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  std::istringstream stream{std::string(text)};
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

std::string ReadLogs(const fs::path& folder) {
  std::string text;
  for (const std::string& name : ListFolder(folder)) {
    if (name.ends_with(".log") && !name.ends_with("-crash.log")) text += ReadFile(folder / name);
  }
  return text;
}

fs::path BinDir() { return fs::read_symlink("/proc/self/exe").parent_path(); }
fs::path DistDir() { return fs::weakly_canonical(BinDir() / DIST_FROM_BIN); }
fs::path RootDir() { return fs::weakly_canonical(BinDir() / ROOT_FROM_BIN); }

}  // namespace support
