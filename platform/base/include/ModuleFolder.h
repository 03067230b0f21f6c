#pragma once

#include <dlfcn.h>

#include <filesystem>

namespace platform {

/// The folder of the addon, shared library or program that holds the calling code; empty when unknown.
inline std::filesystem::path ModuleFolder() {
  Dl_info module{};
  if (dladdr(reinterpret_cast<const void*>(&ModuleFolder), &module) == 0) return {};
  std::error_code ignored;
  return std::filesystem::absolute(module.dli_fname, ignored).parent_path();
}

}  // namespace platform
