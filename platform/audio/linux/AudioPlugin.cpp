#include "platform/audio/include/AudioPlugin.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <system_error>

#include "platform/audio/linux/ServerControl.h"
#include "platform/base/include/OwnFolder.h"
#include "platform/machine/include/Process.h"

namespace HALVORAN_AUDIO {
namespace {

namespace fs = std::filesystem;
using platform::UniqueFd;

/// The file in a bundle that holds the null sink's arguments, one per line, between comments that start with
/// #.
constexpr char kDefinitionFile[] = "null-sink.conf";
/// Far more than a definition takes; the rest of a longer file is not read.
constexpr size_t kMaxDefinitionBytes = 64 * 1024;

/// The user's folder for application data; empty when there is none.
fs::path DataFolder() {
  if (const char* chosen = std::getenv("XDG_DATA_HOME"); chosen && chosen[0] == '/') return chosen;
  const fs::path home = platform::machine::HomeFolder();
  return home.empty() ? home : home / ".local/share";
}

std::string Reason(int error) { return std::generic_category().message(error); }

/// The plug-in folder, checked and open, or why it cannot be used.
PluginError OpenPluginFolder(bool make, UniqueFd& folder) {
  const fs::path directory = PluginDirectory();
  if (directory.empty()) return "no home folder";
  const platform::FolderTrust trust = platform::ReachOwnFolder(directory, make, folder);
  if (trust == platform::FolderTrust::kOwn) return std::nullopt;
  return "the plug-in folder " + directory.string() + " or a folder above it " +
         std::string(platform::Describe(trust));
}

/// A bundle's name is one entry of the plug-in folder.
bool IsEntryName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos;
}

/// Opens the folder `name` in `above`, without following a link.
UniqueFd OpenFolderAt(int above, const char* name) {
  return UniqueFd(openat(above, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
}

/// Removes `name` from `folder` with all that it holds, following no link. False, with errno, when something
/// stays.
bool RemoveTree(int folder, const char* name) {
  struct stat status {};
  if (fstatat(folder, name, &status, AT_SYMLINK_NOFOLLOW) != 0) return errno == ENOENT;
  if (!S_ISDIR(status.st_mode)) return unlinkat(folder, name, 0) == 0;
  UniqueFd inner = OpenFolderAt(folder, name);
  DIR* listing = inner ? fdopendir(inner.Get()) : nullptr;
  if (!listing) return false;
  const int innerFd = inner.Release();  // the listing closes it
  bool removed = true;
  while (const dirent* entry = readdir(listing)) {
    const std::string_view entryName = entry->d_name;
    if (entryName != "." && entryName != "..") removed = RemoveTree(innerFd, entry->d_name) && removed;
  }
  closedir(listing);
  return removed && unlinkat(folder, name, AT_REMOVEDIR) == 0;
}

/// Copies the file `from` into a new file `name` of `folder`, the user's alone.
bool CopyFile(const fs::path& from, int folder, const char* name) {
  const UniqueFd source(open(from.c_str(), O_RDONLY | O_CLOEXEC));
  const UniqueFd target = platform::OpenOwnFileAt(folder, name, O_WRONLY | O_CREAT | O_EXCL, 0600);
  if (!source || !target) return false;
  std::array<char, 16 * 1024> block;
  for (ssize_t size = 0; (size = read(source.Get(), block.data(), block.size())) != 0;) {
    if (size < 0 && errno == EINTR) continue;
    if (size < 0 || !platform::WriteAll(target.Get(), {block.data(), static_cast<size_t>(size)})) {
      return false;
    }
  }
  return true;
}

/// Copies the folder `from` and all that it holds into a new folder `name` of `folder`.
bool CopyTree(const fs::path& from, int folder, const char* name) {
  if (mkdirat(folder, name, 0700) != 0) return false;
  const UniqueFd copy = OpenFolderAt(folder, name);
  if (!copy) return false;
  std::error_code error;
  for (fs::directory_iterator entry(from, error); !error && entry != fs::directory_iterator();
       entry.increment(error)) {
    const std::string entryName = entry->path().filename();
    const bool copied = entry->is_directory(error) ? CopyTree(entry->path(), copy.Get(), entryName.c_str())
                                                   : CopyFile(entry->path(), copy.Get(), entryName.c_str());
    if (!copied) return false;
  }
  if (error) errno = error.value();
  return !error;
}

/// Puts the folder `staging` of `folder` in the place of `target`, at once, and removes what stood there.
bool Replace(int folder, const char* staging, const char* target) {
  if (renameat2(folder, staging, folder, target, RENAME_NOREPLACE) == 0) return true;
  if (errno != EEXIST || renameat2(folder, staging, folder, target, RENAME_EXCHANGE) != 0) return false;
  return RemoveTree(folder, staging);
}

/// The arguments in the definition file of `bundle`, a folder of `folder`. Only a file of the user's alone is
/// read, and a pipe or device planted in its place holds nothing up.
PluginError ReadDefinition(int folder, const std::string& bundle, std::string& arguments) {
  const UniqueFd bundleFolder = OpenFolderAt(folder, bundle.c_str());
  const UniqueFd file =
      bundleFolder ? platform::OpenOwnFileAt(bundleFolder.Get(), kDefinitionFile, O_RDONLY) : UniqueFd();
  if (!file) return "cannot read the definition of " + bundle + ": " + Reason(errno);
  std::string text(kMaxDefinitionBytes, '\0');
  size_t size = 0;
  for (ssize_t got = 0; size < text.size(); size += static_cast<size_t>(got)) {
    got = read(file.Get(), text.data() + size, text.size() - size);
    if (got < 0 && errno == EINTR) got = 0;
    if (got < 0) return "cannot read the definition of " + bundle + ": " + Reason(errno);
    if (got == 0) break;
  }
  text.resize(size);
  for (size_t start = 0; start < text.size();) {
    const size_t end = std::min(text.find('\n', start), text.size());
    const std::string_view line = std::string_view(text).substr(start, end - start);
    if (!line.empty() && !line.starts_with('#')) arguments.append(line).append(" ");
    start = end + 1;
  }
  return std::nullopt;
}

}  // namespace

fs::path PluginDirectory() {
  const fs::path data = DataFolder();
  return data.empty() ? data : data / "halvoran/audio-plug-ins";
}

PluginError InstallPlugin(const fs::path& bundle) {
  UniqueFd folder;
  if (PluginError error = OpenPluginFolder(/*make=*/true, folder)) return error;
  const std::string target = bundle.filename();
  if (!IsEntryName(target)) return "no bundle at " + bundle.string();
  const std::string staging = target + "." + std::to_string(getpid());

  RemoveTree(folder.Get(), staging.c_str());  // left by a process of the same id that died halfway
  if (CopyTree(bundle, folder.Get(), staging.c_str()) &&
      Replace(folder.Get(), staging.c_str(), target.c_str())) {
    return std::nullopt;
  }
  const int error = errno;
  RemoveTree(folder.Get(), staging.c_str());
  return "cannot copy " + bundle.string() + " to " + PluginDirectory().string() + ": " + Reason(error);
}

PluginError LoadPlugin(const std::string& bundleName) {
  UniqueFd folder;
  if (PluginError error = OpenPluginFolder(/*make=*/false, folder)) return error;
  if (!IsEntryName(bundleName)) return "no bundle is called " + bundleName;
  std::string arguments;
  if (PluginError error = ReadDefinition(folder.Get(), bundleName, arguments)) return error;
  if (arguments.empty()) {
    return "no device is defined in " + (PluginDirectory() / bundleName / kDefinitionFile).string();
  }
  return ServerControl().LoadModule("module-null-sink", arguments);
}

}  // namespace HALVORAN_AUDIO
