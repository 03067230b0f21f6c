#include "platform/audio/include/AudioPlugin.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "platform/audio/linux/ServerControl.h"
#include "platform/machine/include/Process.h"

namespace HALVORAN_AUDIO {
namespace {

namespace fs = std::filesystem;

/// The file in a bundle that holds the null sink's arguments, one per line, between comments that start with
/// #.
constexpr char kDefinitionFile[] = "null-sink.conf";

/// The user's folder for application data; empty when there is none.
fs::path DataFolder() {
  if (const char* chosen = std::getenv("XDG_DATA_HOME"); chosen && chosen[0] == '/') return chosen;
  const fs::path home = platform::machine::HomeFolder();
  return home.empty() ? home : home / ".local/share";
}

}  // namespace

fs::path PluginDirectory() {
  const fs::path data = DataFolder();
  return data.empty() ? data : data / "halvoran/audio-plug-ins";
}

PluginError InstallPlugin(const fs::path& bundle) {
  const fs::path directory = PluginDirectory();
  if (directory.empty()) return "no home folder";
  const fs::path target = directory / bundle.filename();
  const fs::path staging = target.string() + "." + std::to_string(getpid());

  std::error_code error;
  fs::create_directories(directory, error);
  if (!error) {
    fs::copy(bundle, staging, fs::copy_options::recursive | fs::copy_options::overwrite_existing, error);
  }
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
