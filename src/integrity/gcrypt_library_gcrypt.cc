#include <gcrypt.h>

#include <mutex>

#include "integrity/crypto_error.h"
#include "integrity/gcrypt_library.h"

namespace korvant {

void StartGcrypt() {
  static std::once_flag started;
  static bool usable = false;
  std::call_once(started, [] {
    if (gcry_check_version(GCRYPT_VERSION) == nullptr) return;
    // Keys live in ordinary memory, wiped by their owners, as with libcrypto.
    gcry_control(GCRYCTL_DISABLE_SECMEM, 0);
    gcry_control(GCRYCTL_INITIALIZATION_FINISHED, 0);
    usable = true;
  });
  if (!usable) throw CryptoError("libgcrypt is older than " GCRYPT_VERSION);
}

}  // namespace korvant
