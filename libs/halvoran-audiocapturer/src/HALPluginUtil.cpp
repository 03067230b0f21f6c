/*
 * Looks for, copies and loads an audio plug-in bundle by name, and turns the optional error of the
 * platform's plug-in functions into a logged bool. The check looks in the platform's plug-in
 * directory, while an install copies from the directory of the current module.
 */
#include "libs/halvoran-audiocapturer/src/HALPluginUtil.h"

#include "libs/halvoran-audiocapturer/src/Log.h"
#include "libs/halvoran-common/src/FileUtil.h"
#include "libs/halvoran-common/src/ModuleDirectory.h"
#include "platform/audio/include/AudioPlugin.h"

namespace HALVORAN_AUDIOCAPTURER {
namespace {

// An error that is set means failure and carries the message; an unset one means success.
bool Succeeded(const HALVORAN_AUDIO::PluginError& error) {
  if (error) kLog.Error("error msg: {}", *error);
  return !error;
}

}  // namespace

bool HALPluginUtil::IsPluginInstalled(const std::string& bundleName) {
  const auto scope = kLog.Scope();
  const std::filesystem::path directory = HALVORAN_AUDIO::PluginDirectory();
  if (directory.empty()) {
    kLog.Error("system library directory is not exist");
    return false;
  }
  const std::string path = directory / bundleName;
  kLog.Info("plugin absolute path: {}", path);
  return HALVORAN_COMMON::FileUtil::FileExistsAtAbsolutePath(path);
}

bool HALPluginUtil::InstallAndLoadPlugin(const std::string& bundleName) {
  const auto scope = kLog.Scope();
  const std::filesystem::path folder = HALVORAN_COMMON::GetCurrentModuleDirectoryPath();
  if (folder.empty()) {
    kLog.Error("get source plugin directory fail");
    return false;
  }
  // The load is tried only after the install succeeded, so a failed install logs one error and not
  // two.
  return Succeeded(HALVORAN_AUDIO::InstallPlugin(folder / bundleName)) &&
         Succeeded(HALVORAN_AUDIO::LoadPlugin(bundleName));
}

bool HALPluginUtil::LoadPlugin(const std::string& bundleName) {
  const auto scope = kLog.Scope();
  return Succeeded(HALVORAN_AUDIO::LoadPlugin(bundleName));
}

}  // namespace HALVORAN_AUDIOCAPTURER
