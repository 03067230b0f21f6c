#include "platform/machine/include/Process.h"

#include <pwd.h>
#include <unistd.h>

#include <array>
#include <cstdlib>

#include "platform/base/include/ThreadName.h"

namespace platform::machine {

std::string HomeFolder() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;

  passwd entry{};
  passwd* found = nullptr;
  std::array<char, 16384> texts{};
  getpwuid_r(getuid(), &entry, texts.data(), texts.size(), &found);
  return found ? found->pw_dir : "";
}

bool SetProcessDisplayName(std::string_view name) {
  // A process goes by the name of its first thread.
  if (gettid() != getpid()) return false;
  SetThreadName(name);
  return true;
}

}  // namespace platform::machine
