#pragma once

#include <string>
#include <vector>

#include "libs/nectra/src/CallbackInterface.h"

namespace support {

/// An event as a test sees it: its name, and each field as text. Strings are quoted, records read
/// {name: value, ...}, lists [a, b] and maps {key: value}.
struct EventText {
  std::string name;
  std::vector<std::string> fields;

  /// The whole event, as in USER_JOIN("bob", 12).
  std::string Text() const;

  bool operator==(const EventText&) const = default;
};

EventText TextOf(const nectra::CallbackInterface& event);

}  // namespace support
