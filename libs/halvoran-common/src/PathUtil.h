#pragma once

#include <string>
#include <vector>

namespace HALVORAN_COMMON::PathUtil {

/// The names of a folder's entries; none when it cannot be listed.
std::vector<std::string> ListNames(const std::string& folder);

/// Removes the named files of a folder, passing over those that cannot be removed.
void RemoveNames(const std::string& folder, const std::vector<std::string>& names);

}  // namespace HALVORAN_COMMON::PathUtil
