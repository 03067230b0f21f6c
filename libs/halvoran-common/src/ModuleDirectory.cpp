#include "libs/halvoran-common/src/ModuleDirectory.h"

#include "platform/base/include/ModuleFolder.h"

namespace HALVORAN_COMMON {

std::string GetCurrentModuleDirectoryPath() { return platform::ModuleFolder().string(); }

}  // namespace HALVORAN_COMMON
