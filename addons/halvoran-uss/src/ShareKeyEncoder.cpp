#include "addons/halvoran-uss/src/ShareKeyEncoder.h"

#include <cstdint>
#include <optional>

namespace HALVORAN_USS {
namespace {

/// A way to write a number as a text of fixed length, most significant digit first.
struct Notation {
  size_t digits;
  unsigned base;
  unsigned zero;

  std::optional<uint64_t> Read(std::string_view text) const {
    if (text.size() != digits) return std::nullopt;
    uint64_t value = 0;
    for (const unsigned char character : text) {
      if (character < zero || character >= zero + base) return std::nullopt;
      value = value * base + (character - zero);
    }
    return value;
  }

  /// What does not fit into the digits is dropped.
  std::string Write(uint64_t value) const {
    std::string text(digits, '\0');
    for (auto digit = text.rbegin(); digit != text.rend(); ++digit, value /= base) {
      *digit = static_cast<char>(zero + value % base);
    }
    return text;
  }
};

constexpr Notation kLetters{.digits = ShareKeyEncoder::kKeyLength, .base = 26, .zero = 'A'};
constexpr Notation kBytes{.digits = ShareKeyEncoder::kMessageLength, .base = 240, .zero = 16};
constexpr int kCheckBits = 3;

/// The XOR of all groups of three bits.
uint64_t CheckValue(uint64_t value) {
  uint64_t check = 0;
  for (; value != 0; value >>= kCheckBits) check ^= value % (1 << kCheckBits);
  return check;
}

}  // namespace

bool ShareKeyEncoder::Encode(std::string_view key, std::string& message) {
  const std::optional value = kLetters.Read(key);
  if (!value) return false;
  message = kBytes.Write(*value << kCheckBits | CheckValue(*value));
  return true;
}

bool ShareKeyEncoder::Decode(std::string_view message, std::string& key) {
  const std::optional word = kBytes.Read(message);
  if (!word || CheckValue(*word) != 0) return false;
  key = kLetters.Write(*word >> kCheckBits);
  return true;
}

}  // namespace HALVORAN_USS
