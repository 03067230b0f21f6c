#include "libs/log-store/tests/OtherUser.h"

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "tests/support/Files.h"

namespace ostrel {

bool CanActAsOtherUser() { return geteuid() == 0; }

void BecomeUser(uid_t uid) {
  if (setgroups(0, nullptr) != 0 || setresgid(uid, uid, uid) != 0 || setresuid(uid, uid, uid) != 0) {
    std::abort();
  }
}

bool RunAs(uid_t uid, const std::function<bool()>& action) {
  const pid_t child = fork();
  if (child == 0) {
    BecomeUser(uid);
    _exit(action() ? 0 : 1);
  }
  int status = 0;
  return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

VictimFile::VictimFile(const std::filesystem::path& file) : path(file) {
  support::WriteFile(path, contents);
  chmod(path.c_str(), 0600);
}

bool VictimFile::Untouched() const {
  struct stat status {};
  return lstat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) && (status.st_mode & 07777) == 0600 &&
         support::ReadFile(path) == contents;
}

}  // namespace ostrel
