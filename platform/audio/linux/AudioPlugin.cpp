#include "platform/audio/include/AudioPlugin.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "platform/audio/linux/ServerControl.h"

namespace HALVORAN_AUDIO {
namespace {

namespace fs = std::filesystem;

/// The file in a bundle that holds the null sink's arguments, one per line, between comments that start with
/// #.
constexpr char kDefinitionFile[] = "null-sink.conf";

/// The folder named by an environment variable. Empty unless it is absolute.
fs::path FolderFromEnvironment(const char* name) {
  const char* value = std::getenv(name);
  return value && value[0] == '/' ? value : "";
}

}  // namespace

fs::path PluginDirectory() {
  fs::path data = FolderFromEnvironment("XDG_DATA_HOME");
  if (data.empty()) {
    const fs::path home = FolderFromEnvironment("HOME");
    if (home.empty()) return {};
    data = home / ".local/share";
  }
  return data / "halvoran/audio-plug-ins";
}

PluginError InstallPlugin(const fs::path& bundle) {
  const fs::path directory = PluginDirectory();
  if (directory.empty()) return "no home folder";
  const fs::path target = directory / bundle.filename();
  const fs::path staging = target.string() + "." + std::to_string(getpid());

  std::error_code error;
  fs::create_directories(directory, error);
  if (!error)
    fs::copy(bundle, staging, fs::copy_options::recursive | fs::copy_options::overwrite_existing, error);
  if (!error) fs::remove_all(target, error);
  if (!error) fs::rename(staging, target, error);
  if (!error) return std::nullopt;

  std::error_code ignored;
  fs::remove_all(staging, ignored);
  return "cannot copy " + bundle.string() + " to " + directory.string() + ": " + error.message();
}

PluginError LoadPlugin(const std::string& bundleName) {
  const fs::path directory = PluginDirectory();
  if (directory.empty()) return "no home folder";
  const fs::path path = directory / bundleName / kDefinitionFile;

  std::ifstream definition(path);
  std::string arguments;
  for (std::string line; std::getline(definition, line);) {
    if (!line.empty() && !line.starts_with('#')) arguments += line + ' ';
  }
  if (arguments.empty()) return "no device is defined in " + path.string();
  return ServerControl().LoadModule("module-null-sink", arguments);
}

}  // namespace HALVORAN_AUDIO
