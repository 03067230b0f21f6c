#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace HALVORAN_VIREO::slots {

/// "<hash of sid>_<hash of serverName>_<number>", for the `count`-th name of this process. The hashes are
/// salted and the number is `count` enciphered under a key of this process, so that no other process can tell
/// the next name from the last one, and no name comes twice in one process. Any thread.
std::string NewRegionName(const std::string& sid, const std::string& serverName, uint64_t count);

/// Whether some process could have got `name` from `NewRegionName`.
bool IsRegionName(std::string_view name);

}  // namespace HALVORAN_VIREO::slots
