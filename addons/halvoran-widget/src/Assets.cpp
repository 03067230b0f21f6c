#include "addons/halvoran-widget/src/Assets.h"

#include "addons/halvoran-widget/src/Log.h"
#include "platform/base/include/ModuleFolder.h"
#include "platform/graphics/include/Png.h"

namespace HALVORAN_WIDGET {

platform::graphics::Image ImageWithName(std::string_view fileName) {
  const auto scope = kLog.Scope();
  const std::filesystem::path folder = platform::ModuleFolder();
  if (folder.empty()) {
    kLog.Error("GetCurrentModuleDirectoryPath fail");
    return {};
  }
  auto image = platform::graphics::LoadPng(folder / "res" / fileName);
  if (!image) kLog.Warning("NSImage init return nil");
  return image;
}

}  // namespace HALVORAN_WIDGET
