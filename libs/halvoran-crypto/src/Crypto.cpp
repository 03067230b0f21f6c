#include "libs/halvoran-crypto/src/Crypto.h"

#include "libs/halvoran-crypto/src/SimpleEncrypt.h"

namespace HALVORAN_CRYPTO {
namespace {

class CryptoImpl final : public ICrypto {
 public:
  IEncrypt* CreateEncrypt(uint32_t type, bool /*flag*/) override {
    return type == kSimpleEncryptType ? new SimpleEncrypt495 : nullptr;
  }

  void DestroyEncrypt(IEncrypt* encrypt) override { delete encrypt; }
};

}  // namespace

ICrypto* CreateCrypto() { return new CryptoImpl; }

void DestroyCrypto(ICrypto* crypto) { delete crypto; }

}  // namespace HALVORAN_CRYPTO
