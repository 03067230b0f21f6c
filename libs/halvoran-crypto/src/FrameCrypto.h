#pragma once

#include <cstdint>

#include "libs/halvoran-crypto/src/Crypto.h"

namespace HALVORAN_CRYPTO {

/// The scrambler of video planes. Writer and reader each reach their own through
/// `Singleton<FrameCrypto>`; any thread may use it.
class FrameCrypto {
 public:
  FrameCrypto() : m_crypto(CreateCrypto()), m_encrypt(m_crypto->CreateEncrypt(kSimpleEncryptType, true)) {}
  FrameCrypto(const FrameCrypto&) = delete;
  FrameCrypto& operator=(const FrameCrypto&) = delete;

  ~FrameCrypto() {
    m_crypto->DestroyEncrypt(m_encrypt);
    DestroyCrypto(m_crypto);
  }

  /// Copies one plane, scrambling it if it is plain and restoring it if it is scrambled.
  void CopyPlane(const uint8_t* source, uint32_t length, uint8_t* destination) const {
    m_encrypt->encrypt(source, length, destination);
  }

 private:
  ICrypto* const m_crypto;
  IEncrypt* const m_encrypt;
};

}  // namespace HALVORAN_CRYPTO
