#pragma once

#include <cerrno>
#include <string>
#include <system_error>

namespace HALVORAN_COMMON {

/// The system's text for the calling thread's `errno`. Call it right after the call that failed.
inline std::string GetLastErrorAsString() { return std::generic_category().message(errno); }

}  // namespace HALVORAN_COMMON
