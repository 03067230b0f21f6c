#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/base/include/Export.h"

// A plug-in is a folder, the bundle, that defines a virtual output device.
// It is installed for the user alone, so none of this needs administrator rights.
namespace HALVORAN_AUDIO {

/// What went wrong, or nothing on success.
using PluginError = std::optional<std::string>;

/// Where bundles are installed. Empty when the user has no home folder.
HALVORAN_EXPORT std::filesystem::path PluginDirectory();

/// Copies `bundle` into the plug-in folder, whole or not at all. The folder is used only when it and every
/// folder above it are ours or root's and nobody else may write in them, and is then reached through its
/// descriptor; what stood in the bundle's place is removed without following a link.
HALVORAN_EXPORT PluginError InstallPlugin(const std::filesystem::path& bundle);

/// Has the sound server create the device of an installed bundle. It lasts until the server ends. The
/// definition is read from the same checked folder, and only when it is a file of the user's alone.
HALVORAN_EXPORT PluginError LoadPlugin(const std::string& bundleName);

}  // namespace HALVORAN_AUDIO
