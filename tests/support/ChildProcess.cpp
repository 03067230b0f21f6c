/*
 * Starts a program with fork and exec, holding pipes to its standard input and output. Both ways
 * of reading draw on one buffer, which `ReadMore` fills, so they can be mixed without losing
 * bytes. `Wait` closes the input, the cue to finish for a child that reads to the end, and keeps
 * the result, so that the destructor can safely follow an earlier `Wait` or `Kill`.
 */
#include "tests/support/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>

#include <array>
#include <csignal>
#include <system_error>
#include <tuple>

#include "tests/support/WaitFor.h"

namespace support {
namespace {

struct Pipe {
  Pipe() {
    std::array<int, 2> ends{};
    // Close-on-exec keeps the child from holding the far ends; with a write end of its own input
    // it would never see that input end. The copies that `dup2` makes lack the flag and survive.
    if (pipe2(ends.data(), O_CLOEXEC) != 0) throw std::system_error(errno, std::generic_category(), "pipe");
    readEnd = platform::UniqueFd(ends[0]);
    writeEnd = platform::UniqueFd(ends[1]);
  }

  platform::UniqueFd readEnd;
  platform::UniqueFd writeEnd;
};

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& command) {
  // Built before the fork, since allocating in the child could hang on a lock that another thread
  // held.
  std::vector<char*> arguments;
  arguments.reserve(command.size() + 1);
  for (const std::string& word : command) arguments.push_back(const_cast<char*>(word.c_str()));
  arguments.push_back(nullptr);

  Pipe input;
  Pipe output;
  Pipe failure;  // closed by a successful exec
  const pid_t parent = getpid();
  m_pid = fork();
  if (m_pid < 0) throw std::system_error(errno, std::generic_category(), "fork");
  if (m_pid == 0) {
    // Only what is safe between fork and exec. We may have died before the child asked to die with us.
    if (prctl(PR_SET_PDEATHSIG, SIGKILL) == 0 && getppid() == parent &&
        dup2(input.readEnd.Get(), STDIN_FILENO) >= 0 && dup2(output.writeEnd.Get(), STDOUT_FILENO) >= 0) {
      execvp(arguments[0], arguments.data());
    }
    const int error = errno;
    std::ignore = write(failure.writeEnd.Get(), &error, sizeof error);
    _exit(127);
  }

  // With our own write end open, the read below would never end. It gets 0 bytes when exec closes
  // the child's end, or the child's `errno` when exec fails.
  failure.writeEnd = {};
  int error = 0;
  if (read(failure.readEnd.Get(), &error, sizeof error) == sizeof error) {
    // The destructor does not run after a throwing constructor, so the child is reaped here.
    waitpid(m_pid, nullptr, 0);
    throw std::system_error(error, std::generic_category(), command[0]);
  }
  m_input = std::move(input.writeEnd);
  m_output = std::move(output.readEnd);
}

ChildProcess::~ChildProcess() { Kill(SIGTERM); }

void ChildProcess::WriteLine(std::string_view line) {
  platform::WriteAll(m_input.Get(), std::string(line) + '\n');
}

bool ChildProcess::ReadMore() {
  pollfd output{.fd = m_output.Get(), .events = POLLIN};
  if (poll(&output, 1, std::chrono::milliseconds(kPatience).count()) <= 0) return false;
  std::array<char, 4096> bytes{};
  const ssize_t count = read(m_output.Get(), bytes.data(), bytes.size());
  if (count <= 0) return false;
  m_unread.append(bytes.data(), count);
  return true;
}

std::optional<std::string> ChildProcess::ReadLine() {
  while (m_unread.find('\n') == std::string::npos) {
    if (!ReadMore()) return std::nullopt;
  }
  std::string line = m_unread.substr(0, m_unread.find('\n'));
  // Drops the line feed too: "ab\ncd" answers "ab" and leaves "cd", which only `ReadAll` returns
  // if no line feed follows.
  m_unread.erase(0, line.size() + 1);
  return line;
}

std::string ChildProcess::ReadAll() {
  m_input = {};
  while (ReadMore()) continue;
  return std::exchange(m_unread, {});
}

int ChildProcess::Wait() {
  m_input = {};
  // Once reaped, the pid may belong to another process, so it is neither waited for nor signalled
  // again.
  if (m_result) return *m_result;
  int status = 0;
  if (!WaitFor([&] { return waitpid(m_pid, &status, WNOHANG) != 0; })) {
    kill(m_pid, SIGKILL);
    waitpid(m_pid, &status, 0);
  }
  // An exit with 3 gives 3; an end by SIGTERM gives -15.
  return m_result.emplace(WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status));
}

int ChildProcess::Kill(int signal) {
  if (!m_result) kill(m_pid, signal);
  return Wait();
}

std::string Run(const std::vector<std::string>& command) {
  ChildProcess child(command);
  // Read before waiting, as a child blocked on a full pipe would never end.
  std::string output = child.ReadAll();
  if (child.Wait() != 0) throw std::runtime_error(command[0] + " failed: " + output);
  return output;
}

}  // namespace support
