#pragma once

#include <string>
#include <string_view>

namespace HALVORAN_VIREO::slots {

/// "<hash of sid>_<hash of serverName>_<counter>". The counter starts at 1 and the hashes are salted per
/// process, so a name is used once, also when two engines on one machine receive the same stream. Any thread.
std::string NewRegionName(const std::string& sid, const std::string& serverName);

/// Whether some process could have got `name` from `NewRegionName`.
bool IsRegionName(std::string_view name);

}  // namespace HALVORAN_VIREO::slots
