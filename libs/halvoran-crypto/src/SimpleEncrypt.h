#pragma once

#include <vector>

#include "libs/halvoran-crypto/src/Crypto.h"

namespace HALVORAN_CRYPTO {

/// XORs every whole block of the input with a repeating table of pseudo-random bytes.
/// The bytes after the last whole block stay plain.
class SimpleEncryptBase : public IEncrypt {
 public:
  static constexpr uint32_t kBlockSize = 31;

  bool init(const uint8_t* key, uint32_t length) final;
  bool encrypt(const uint8_t* source, uint32_t length, uint8_t* destination) const final;
  bool encrypt(uint8_t* buffer, uint32_t& length) const final;

 protected:
  /// Starts with the table of the build's seed text. `tableSize` is three blocks or more.
  explicit SimpleEncryptBase(uint32_t tableSize);

 private:
  /// The table's whole blocks, in bytes.
  const uint32_t m_period;
  /// The table and then its beginning once more, so that a vector load never has to wrap.
  std::vector<uint8_t> m_table;
};

/// Despite the name, its table has 465 bytes: fifteen blocks.
class SimpleEncrypt495 final : public SimpleEncryptBase {
 public:
  SimpleEncrypt495() : SimpleEncryptBase(15 * kBlockSize) {}
};

}  // namespace HALVORAN_CRYPTO
