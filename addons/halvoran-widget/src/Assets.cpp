/*
 * Loads the addon's PNG images by file name from the folder "res" beside the module.
 */
#include "addons/halvoran-widget/src/Assets.h"

#include <filesystem>

#include "addons/halvoran-widget/src/Log.h"
#include "libs/halvoran-common/src/ModuleDirectory.h"
#include "platform/graphics/include/Png.h"

namespace HALVORAN_WIDGET {

platform::graphics::Image ImageWithName(std::string_view fileName) {
  const auto scope = kLog.Scope();
  const std::filesystem::path folder = HALVORAN_COMMON::GetCurrentModuleDirectoryPath();
  if (folder.empty()) {
    kLog.Error("GetCurrentModuleDirectoryPath fail");
    return {};
  }
  auto image = platform::graphics::LoadPng(folder / "res" / fileName);
  // The null image is still returned, so callers must test it, as they must when the folder is
  // unknown.
  if (!image) kLog.Warning("NSImage init return nil");
  return image;
}

}  // namespace HALVORAN_WIDGET
