#pragma once

#include <string>

namespace HALVORAN_AUDIOCAPTURER {

/// Installs and loads a virtual device's bundle, which ships beside this library. Each operation runs to its
/// end on the calling thread.
class HALPluginUtil {
 public:
  static bool IsPluginInstalled(const std::string& bundleName);
  static bool InstallAndLoadPlugin(const std::string& bundleName);
  static bool LoadPlugin(const std::string& bundleName);
};

}  // namespace HALVORAN_AUDIOCAPTURER
