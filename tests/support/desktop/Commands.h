// What the two line-driven desktop programs have in common.
#pragma once

#include <sstream>
#include <stdexcept>
#include <string>

#include "platform/desktop/linux/Connection.h"

namespace support {

inline void Require(bool condition, const std::string& complaint) {
  if (!condition) throw std::runtime_error(complaint);
}

inline std::string RestOf(std::istream& arguments) {
  std::string rest;
  std::getline(arguments >> std::ws, rest);
  return rest;
}

inline uint32_t ReadColor(std::istream& arguments) {
  uint32_t color = 0;
  Require(!!(arguments >> std::hex >> color >> std::dec), "RRGGBB expected");
  return color;
}

inline platform::Rect ReadRect(std::istream& arguments) {
  platform::Rect rect;
  Require(!!(arguments >> rect.x >> rect.y >> rect.width >> rect.height), "X Y W H expected");
  return rect;
}

inline xcb_atom_t Intern(const platform::desktop::Connection& x, const std::string& name) {
  const auto reply = x.Ask(xcb_intern_atom_reply, xcb_intern_atom(x, false, name.size(), name.data())).Get();
  Require(reply != nullptr, "the server has gone");
  return reply->atom;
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

}  // namespace support
