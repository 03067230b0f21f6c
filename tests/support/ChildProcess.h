#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/include/UniqueFd.h"

namespace support {

/// A program whose standard input and output the test holds. It has the test's environment, and is killed
/// when the thread that started it ends, so that not even a test that crashes leaves it behind.
class ChildProcess {
 public:
  /// Starts `command[0]`, looked up on the PATH. Throws when it cannot.
  explicit ChildProcess(const std::vector<std::string>& command);

  /// Ends a child that still runs, as `Kill(SIGTERM)`.
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  pid_t Pid() const { return m_pid; }

  void WriteLine(std::string_view line);

  /// The next line of output; nothing once the output has ended or the test's patience has.
  std::optional<std::string> ReadLine();

  /// Closes the child's input and answers the rest of its output.
  std::string ReadAll();

  /// Closes the child's input and waits for its end. Answers its exit code, or minus the signal that ended
  /// it.
  int Wait();

  /// Sends a signal, then as `Wait`.
  int Kill(int signal);

 private:
  bool ReadMore();

  pid_t m_pid = 0;
  platform::UniqueFd m_input;
  platform::UniqueFd m_output;
  std::string m_unread;
  std::optional<int> m_result;
};

/// Runs a command to its end and answers its output. Throws unless it exits with 0.
std::string Run(const std::vector<std::string>& command);

}  // namespace support
