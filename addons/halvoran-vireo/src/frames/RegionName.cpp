/*
 * Makes the names of shared memory regions and recognises their form. A name joins two salted
 * hashes and an enciphered count with underscores; the salt and the cipher's key are drawn at
 * random on first use and then stay fixed for the process. The check looks at the form alone,
 * since neither salt nor key of another process is known here.
 */
#include "addons/halvoran-vireo/src/frames/RegionName.h"

#include <algorithm>
#include <array>
#include <bit>
#include <random>

namespace HALVORAN_VIREO::slots {
namespace {

constexpr size_t kHashDigits = 12;
// The largest 64-bit number, 18446744073709551615, has 20 digits.
constexpr size_t kCounterDigits = 20;

uint64_t RandomWord() {
  std::random_device entropy;
  return std::uniform_int_distribution<uint64_t>()(entropy);
}

std::string SaltedHash(const std::string& text) {
  // Initialised once, even when threads race, so equal texts hash alike throughout the process.
  static const uint64_t salt = RandomWord();
  return std::to_string(std::hash<std::string>()(std::to_string(salt) + text)).substr(0, kHashDigits);
}

/// Speck with 64-bit blocks and a 128-bit key: a permutation of the 64-bit numbers that nobody without the
/// key can run forwards or backwards.
class Cipher {
 public:
  Cipher() {
    // The schedule reaches index 29: the last pass has `round` 25 and writes `words[25 + 4]`.
    std::array<uint32_t, kRounds + 3> words{};
    for (size_t i = 0; i < 4; i += 2) {
      const uint64_t random = RandomWord();
      words[i] = static_cast<uint32_t>(random);
      words[i + 1] = static_cast<uint32_t>(random >> 32);
    }
    m_roundKeys[0] = words[0];
    for (uint32_t round = 0; round + 1 < kRounds; ++round) {
      words[round + 4] = (m_roundKeys[round] + std::rotr(words[round + 1], 8)) ^ round;
      m_roundKeys[round + 1] = std::rotl(m_roundKeys[round], 3) ^ words[round + 4];
    }
  }

  uint64_t Encipher(uint64_t block) const {
    auto x = static_cast<uint32_t>(block >> 32);
    auto y = static_cast<uint32_t>(block);
    for (const uint32_t key : m_roundKeys) {
      // Rotation, addition and exclusive or can each be undone, so different blocks never encipher
      // to the same number.
      x = (std::rotr(x, 8) + y) ^ key;
      y = std::rotl(y, 3) ^ x;
    }
    return uint64_t{x} << 32 | y;
  }

 private:
  static constexpr uint32_t kRounds = 27;

  std::array<uint32_t, kRounds> m_roundKeys{};
};

bool IsNumber(std::string_view text, size_t maxDigits) {
  // `all_of` holds for an empty range, so emptiness needs its own test.
  return !text.empty() && text.size() <= maxDigits &&
         std::ranges::all_of(text, [](char character) { return character >= '0' && character <= '9'; });
}

}  // namespace

std::string NewRegionName(const std::string& sid, const std::string& serverName, uint64_t count) {
  static const Cipher cipher;
  return SaltedHash(sid) + "_" + SaltedHash(serverName) + "_" + std::to_string(cipher.Encipher(count));
}

bool IsRegionName(std::string_view name) {
  const size_t first = name.find('_');
  const size_t last = name.rfind('_');
  // With no underscore or just one, both searches agree and the name is refused. With three or
  // more, the middle part contains an underscore and fails the digit test.
  return first != last && IsNumber(name.substr(0, first), kHashDigits) &&
         IsNumber(name.substr(first + 1, last - first - 1), kHashDigits) &&
         IsNumber(name.substr(last + 1), kCounterDigits);
}

}  // namespace HALVORAN_VIREO::slots
