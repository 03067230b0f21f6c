// What the two line-driven desktop programs have in common.
#pragma once

#include <string>

#include "platform/desktop/linux/Connection.h"
#include "tests/support/Commands.h"

namespace support {

// Reads hexadecimal digits, so "ff8000" gives 0xFF8000. The stream goes back to decimal for
// whatever is read from the same line afterwards.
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

// Creates the atom if the name is new, so an unknown name is no error.
inline xcb_atom_t Intern(const platform::desktop::Connection& x, const std::string& name) {
  const auto reply = x.Ask(xcb_intern_atom_reply, xcb_intern_atom(x, false, name.size(), name.data())).Get();
  Require(reply != nullptr, "the server has gone");
  return reply->atom;
}

}  // namespace support
