#pragma once

#include <string>

namespace HALVORAN_COMMON {

/// Sets the name under which the system shows this process: 0, or -1 for an empty title or off the main
/// thread. The title is remembered either way, unless it is null.
int set_process_title(const char* title);

/// The last title asked for; empty before the first. Any thread.
std::string process_title();

}  // namespace HALVORAN_COMMON
