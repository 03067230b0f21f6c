#pragma once

#include <fmt/core.h>

#include <string>
#include <vector>

#include "tests/support/ChildProcess.h"

namespace support {

/// A program that greets with one line and answers each command with one. A command that fails throws.
class CommandedProgram {
 public:
  template <typename... Args>
  std::string Send(fmt::format_string<Args...> format, Args&&... args) {
    m_child.WriteLine(fmt::format(format, std::forward<Args>(args)...));
    return ReadAnswer();
  }

  pid_t Pid() const { return m_child.Pid(); }

  /// Returns when the program has ended.
  void Close() { m_child.Wait(); }

 protected:
  explicit CommandedProgram(const std::vector<std::string>& command);
  ~CommandedProgram() { Close(); }

  const std::string& Greeting() const { return m_greeting; }

 private:
  std::string ReadAnswer();

  ChildProcess m_child;
  std::string m_greeting;
};

}  // namespace support
