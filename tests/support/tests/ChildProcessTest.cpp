/*
 * Checks with real processes that a child dies with its killed parent, and that lines, exit status
 * and a failed start reach the caller.
 */
#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/wait.h>

#include <array>
#include <csignal>
#include <tuple>

#include "tests/support/ChildProcess.h"
#include "tests/support/WaitFor.h"

namespace support {
namespace {

TEST(ChildProcess, DiesWithATestThatCrashes) {
  // Orphans come to us, so that we see how they end.
  ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
  std::array<int, 2> ends{};
  ASSERT_EQ(pipe(ends.data()), 0);
  const platform::UniqueFd pidFrom(ends[0]);
  platform::UniqueFd pidTo(ends[1]);

  const pid_t test = fork();
  if (test == 0) {
    const ChildProcess child({"sleep", "1000"});
    const pid_t pid = child.Pid();
    std::ignore = write(pidTo.Get(), &pid, sizeof pid);
    // SIGKILL runs no destructors, so the child's end cannot come from ChildProcess cleaning up.
    kill(getpid(), SIGKILL);
  }
  // With our write end closed, the read below ends instead of hanging if the fork dies before it
  // writes.
  pidTo = {};
  pid_t child = 0;
  ASSERT_EQ(read(pidFrom.Get(), &child, sizeof child), sizeof child);
  int status = 0;
  ASSERT_EQ(waitpid(test, &status, 0), test);
  EXPECT_TRUE(WIFSIGNALED(status));

  // Until the orphan is handed to us waitpid fails, and the wait tries again.
  ASSERT_TRUE(WaitFor([&] { return waitpid(child, &status, WNOHANG) == child; }));
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
}

TEST(ChildProcess, TalksToItsProgramAndThrowsWhenThereIsNone) {
  ChildProcess shell({"sh", "-c", "read line; echo \"$line\" back; exit 3"});
  shell.WriteLine("sent");
  EXPECT_EQ(shell.ReadLine(), "sent back");
  EXPECT_EQ(shell.Wait(), 3);
  EXPECT_THROW(ChildProcess({"halvoran-no-such-program"}), std::system_error);
}

}  // namespace
}  // namespace support
