#pragma once

#include <string>
#include <string_view>

namespace HALVORAN_USS {

/// Turns a share key of six capital letters into the modem's four-byte message, and back.
///
/// The letters are read as a number in base 26 and three check bits are appended. The message is
/// that word's digits in base 240, each raised by 16: no high nibble is then zero, so the modem's
/// two zero symbols of synchronisation cannot occur inside a message.
class ShareKeyEncoder {
 public:
  static constexpr int kKeyLength = 6;
  static constexpr int kMessageLength = 4;

  /// False, with `message` unchanged, for anything but a share key.
  static bool Encode(std::string_view key, std::string& message);

  /// False, with `key` unchanged, for a message that is malformed or fails its check.
  static bool Decode(std::string_view message, std::string& key);
};

}  // namespace HALVORAN_USS
