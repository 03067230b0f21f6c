#pragma once

#include <cstdint>

namespace HALVORAN_CRYPTO {

/// A scrambler that is its own inverse. It keeps data from being a plain picture; it keeps no secret.
/// Both forms of `encrypt` may run on several threads at once, but not together with `init`.
class IEncrypt {
 public:
  virtual ~IEncrypt() = default;

  /// Derives the table from `key`. A null or empty key is refused and changes nothing.
  virtual bool init(const uint8_t* key, uint32_t length) = 0;

  /// Scrambles while copying. The two ranges are the same or do not overlap.
  virtual bool encrypt(const uint8_t* source, uint32_t length, uint8_t* destination) const = 0;

  /// Scrambles in place; `length` stays as it is.
  virtual bool encrypt(uint8_t* buffer, uint32_t& length) const = 0;
};

/// The one type of scrambler there is: `SimpleEncrypt495`.
inline constexpr uint32_t kSimpleEncryptType = 1280;

class ICrypto {
 public:
  virtual ~ICrypto() = default;

  /// Null for an unknown type.
  virtual IEncrypt* CreateEncrypt(uint32_t type, bool flag) = 0;
  virtual void DestroyEncrypt(IEncrypt* encrypt) = 0;
};

extern "C" ICrypto* CreateCrypto();
extern "C" void DestroyCrypto(ICrypto* crypto);

}  // namespace HALVORAN_CRYPTO
