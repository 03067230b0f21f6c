#pragma once

#include <string>

namespace HALVORAN_COMMON {

/// The folder, without a final "/", of the addon, shared library or program that this code was built into;
/// empty when the loader cannot tell.
std::string GetCurrentModuleDirectoryPath();

}  // namespace HALVORAN_COMMON
