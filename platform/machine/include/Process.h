#pragma once

#include <string>
#include <string_view>

namespace platform::machine {

/// The home folder of the user who runs this process; empty when there is none. Any thread.
std::string HomeFolder();

/// Sets the name under which the system lists this process, of which Linux keeps 15 bytes.
/// False on any thread but the process's first.
bool SetProcessDisplayName(std::string_view name);

}  // namespace platform::machine
