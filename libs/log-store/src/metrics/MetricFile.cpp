#include "libs/log-store/src/metrics/MetricFile.h"

#include <boost/filesystem/operations.hpp>
#include <fcntl.h>
#include <fmt/core.h>
#include <sys/stat.h>

#include <atomic>
#include <ctime>

#include "libs/log-store/src/OwnFolder.h"
#include "platform/base/include/OwnFolder.h"

namespace ostrel {
namespace {

namespace fs = boost::filesystem;

constexpr off_t kRollSize = 10485760;

std::string CurrentFile(const std::string& folder) {
  return (fs::path(folder) / "client_metrics.log").string();
}

std::string FolderOf(const std::string& file) { return fs::path(file).parent_path().string(); }

/// Never through a link, and only into a file of ours alone in a folder of ours: the name may have been taken
/// by somebody else. A folder removed since is made again through the same checks; one that came back as
/// somebody else's is said once.
platform::UniqueFd OpenForAppending(const std::string& file) {
  platform::OwnFolder folder(FolderOf(file));
  platform::UniqueFd opened =
      folder.OpenFile(fs::path(file).filename().c_str(), O_WRONLY | O_CREAT | O_APPEND);
  constinit static std::atomic<bool> said = false;
  if (folder.Trust() == platform::FolderTrust::kOwn) {
    said = false;
  } else if (!said.exchange(true)) {
    SayUnusableFolder("metric folder", folder.Path(), platform::Describe(folder.Trust()));
  }
  return opened;
}

bool CreateParents(const fs::path& file) {
  boost::system::error_code error;
  if (file.has_parent_path()) fs::create_directories(file.parent_path(), error);
  return !error;
}

fs::path ArchivePath(std::string pattern, uint32_t index) {
  for (size_t at = 0; (at = pattern.find("{}", at)) != std::string::npos;) {
    pattern.replace(at, 2, std::to_string(index));
  }
  return pattern;
}

/// A source that does not exist counts as moved.
bool Move(const fs::path& source, const fs::path& destination) {
  if (!CreateParents(destination)) return false;
  boost::system::error_code error;
  fs::rename(source, destination, error);
  if (!error || error == boost::system::errc::no_such_file_or_directory) return true;
  return fs::copy_file(source, destination, fs::copy_options::overwrite_existing, error) &&
         fs::remove(source, error);
}

}  // namespace

MetricRoller MetricRoller::ForFolder(const std::string& folder) {
  return {.pattern = (fs::path(folder) / "client_metrics_{}.log").string(), .base = 0, .count = 4};
}

void MetricRoller::Roll(const std::string& file) const {
  for (uint32_t index = base + count - 1; index > base; --index) {
    if (!Move(ArchivePath(pattern, index - 1), ArchivePath(pattern, index))) return;
  }
  Move(file, ArchivePath(pattern, base));
}

bool CreateMetricFile(const std::string& folder) {
  const std::string file = CurrentFile(folder);
  return PrepareOwnFolder("metric folder", FolderOf(file)) && OpenForAppending(file);
}

void AppendMetric(const std::string& folder, const MetricRoller& roller, const MetricRecord& record) {
  const std::string path = CurrentFile(folder);
  const platform::UniqueFd file = OpenForAppending(path);
  if (!file || !platform::WriteAll(file.Get(), fmt::format("{} {}\n", std::time(nullptr), ToJson(record)))) {
    return;
  }
  // Asked by name: another process that writes to the same folder may have rolled the file we appended to.
  struct stat status {};
  if (stat(path.c_str(), &status) == 0 && status.st_size > kRollSize) roller.Roll(path);
}

}  // namespace ostrel
