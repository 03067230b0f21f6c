// The side of a `CommandedProgram` that takes the commands.
#pragma once

#include <unistd.h>

#include <csignal>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>

namespace support {

inline void Require(bool condition, const std::string& complaint) {
  if (!condition) throw std::runtime_error(complaint);
}

inline std::string RestOf(std::istream& arguments) {
  std::string rest;
  std::getline(arguments >> std::ws, rest);
  return rest;
}

/// Hands one line to `target.Run(command, arguments)` and returns the line to print.
template <typename Target>
std::string Answer(Target& target, const std::string& line) {
  std::istringstream arguments(line);
  std::string command;
  arguments >> command;
  try {
    return target.Run(command, arguments);
  } catch (const std::runtime_error& failure) {
    return std::string("error ") + failure.what();
  }
}

/// A program's whole life: makes the target, prints its `Greeting()` and answers commands until the input
/// ends.
template <typename MakeTarget>
int Serve(MakeTarget makeTarget) try {
  std::signal(SIGTERM, [](int) { close(STDIN_FILENO); });  // The restarted read then fails.
  auto target = makeTarget();
  std::cout << target.Greeting() << std::endl;
  for (std::string line; std::getline(std::cin, line);) std::cout << Answer(target, line) << std::endl;
  return 0;
} catch (const std::exception& failure) {
  std::cout << "error " << failure.what() << std::endl;
  return 1;
}

}  // namespace support
