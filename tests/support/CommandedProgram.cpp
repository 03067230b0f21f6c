/*
 * Takes one line of the child's output as each answer, the greeting included, and throws if it
 * starts with "error " or never comes.
 */
#include "tests/support/CommandedProgram.h"

#include <stdexcept>

namespace support {

CommandedProgram::CommandedProgram(const std::vector<std::string>& command)
    : m_child(command), m_greeting(ReadAnswer()) {}

std::string CommandedProgram::ReadAnswer() {
  std::string answer = m_child.ReadLine().value_or("error no answer");
  if (answer.starts_with("error ")) throw std::runtime_error(answer);
  return answer;
}

}  // namespace support
