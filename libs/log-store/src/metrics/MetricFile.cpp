#include "libs/log-store/src/metrics/MetricFile.h"

#include <fcntl.h>
#include <fmt/core.h>
#include <sys/stat.h>

#include <atomic>
#include <cerrno>
#include <ctime>
#include <filesystem>
#include <vector>

#include "libs/log-store/src/OwnFolder.h"
#include "platform/base/include/OwnFolder.h"

namespace ostrel {
namespace {

namespace fs = std::filesystem;

constexpr off_t kRollSize = 10485760;
constexpr const char* kCurrentName = "client_metrics.log";

std::string FolderOf(const std::string& file) { return fs::path(file).parent_path().string(); }
std::string NameOf(const std::string& file) { return fs::path(file).filename().string(); }

/// Never through a link, and only into a file of ours alone in a folder of ours: the name may have been taken
/// by somebody else. A folder removed since is made again through the same checks; one that came back as
/// somebody else's is said once.
platform::UniqueFd OpenForAppending(platform::OwnFolder& folder) {
  platform::UniqueFd opened = folder.OpenFile(kCurrentName, O_WRONLY | O_CREAT | O_APPEND);
  constinit static std::atomic<bool> said = false;
  if (folder.Trust() == platform::FolderTrust::kOwn) {
    said = false;
  } else if (!said.exchange(true)) {
    SayUnusableFolder("metric folder", folder.Path(), platform::Describe(folder.Trust()));
  }
  return opened;
}

std::string ArchivePath(std::string pattern, uint32_t index) {
  for (size_t at = 0; (at = pattern.find("{}", at)) != std::string::npos;) {
    pattern.replace(at, 2, std::to_string(index));
  }
  return pattern;
}

/// A name of the roll, in the folder that was checked to be ours. Each is moved only by `renameat` through
/// that folder's descriptor: a copy would follow a link that somebody put in its place.
struct Place {
  Place(const std::string& path, bool make) : folder(FolderOf(path), make), name(NameOf(path)) {}

  /// Whether the name is free or ours. One that another user holds (possible only in a shared, sticky folder)
  /// can be neither replaced nor moved by us, and whatever it leads to must not be written.
  bool Usable() {
    struct stat status {};
    if (folder.Descriptor() < 0) return false;
    if (fstatat(folder.Descriptor(), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) return errno == ENOENT;
    return status.st_uid == geteuid() && !S_ISDIR(status.st_mode);
  }

  platform::OwnFolder folder;
  std::string name;
};

/// A source that does not exist counts as moved.
bool Move(Place& source, Place& destination) {
  const int from = source.folder.Descriptor(), to = destination.folder.Descriptor();
  if (from < 0 || to < 0) return false;
  return renameat(from, source.name.c_str(), to, destination.name.c_str()) == 0 || errno == ENOENT;
}

}  // namespace

MetricRoller MetricRoller::ForFolder(const std::string& folder) {
  return {.pattern = (fs::path(folder) / "client_metrics_{}.log").string(), .base = 0, .count = 4};
}

void MetricRoller::Roll(const std::string& file) const {
  // The window is made of the names that are free or ours, so that one taken by another user stops nothing.
  std::vector<Place> window;
  window.reserve(count);
  for (uint32_t index = base; index < base + count; ++index) {
    const std::string path = ArchivePath(pattern, index);
    if (Place& place = window.emplace_back(path, /*make=*/true); !place.Usable()) {
      if (place.folder.Trust() == platform::FolderTrust::kOwn) {
        SayUnusableFolder("metric file", path, platform::Describe(platform::FolderTrust::kOtherOwner));
      }
      window.pop_back();
    }
  }

  for (size_t index = window.size(); index > 1; --index) {
    if (!Move(window[index - 2], window[index - 1])) return;
  }
  Place current(file, /*make=*/false);
  const bool moved = !window.empty() && Move(current, window.front());
  const int error = errno;
  // With every name of the window taken, or one taken since it was looked at, the current file cannot go
  // anywhere. Its records are dropped rather than let it grow without bound.
  if (!moved && (window.empty() || error == EPERM || error == EACCES) && current.folder.Descriptor() >= 0) {
    unlinkat(current.folder.Descriptor(), current.name.c_str(), 0);
  }
}

bool CreateMetricFile(const std::string& folder) {
  platform::OwnFolder own(folder);
  return PrepareOwnFolder("metric folder", folder) && OpenForAppending(own);
}

void AppendMetric(const std::string& folder, const MetricRoller& roller, const MetricRecord& record) {
  platform::OwnFolder own(folder);
  const platform::UniqueFd file = OpenForAppending(own);
  if (!file || !platform::WriteAll(file.Get(), fmt::format("{} {}\n", std::time(nullptr), ToJson(record)))) {
    return;
  }
  // Asked by name: another process that writes to the same folder may have rolled the file we appended to.
  struct stat status {};
  if (fstatat(own.Descriptor(), kCurrentName, &status, AT_SYMLINK_NOFOLLOW) == 0 &&
      status.st_size > kRollSize) {
    roller.Roll((fs::path(folder) / kCurrentName).string());
  }
}

}  // namespace ostrel
