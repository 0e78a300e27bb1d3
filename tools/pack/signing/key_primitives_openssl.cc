/*
 * Implements the key primitives with OpenSSL's libcrypto, except BLAKE2b-256, which comes from
 * libsodium. Every failure throws CryptoError.
 */
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sodium.h>

#include "integrity/crypto_error.h"
#include "pack/signing/key_primitives.h"

namespace korvant {

// libcrypto 3.0 has BLAKE2b only with 64 bytes of output, and a shorter output is another
// hash, so this one comes from libsodium (minisign's own library).
std::array<uint8_t, 32> Blake2b256Of(std::span<const uint8_t> bytes) {
  // A negative result is failure; calling it again once the library is started is allowed.
  if (sodium_init() < 0) throw CryptoError("libsodium cannot start");
  std::array<uint8_t, 32> digest;
  // No key (null, length 0) makes the hash unkeyed; the 32-byte output length selects BLAKE2b-256.
  crypto_generichash(digest.data(), digest.size(), bytes.data(), bytes.size(), nullptr, 0);
  return digest;
}

void Scrypt(std::string_view password, std::span<const uint8_t> salt, uint64_t n, uint32_t p,
            std::span<uint8_t> out) {
  constexpr uint32_t r = 8;
  // The memory bound given to the call: 128·r·(N+2+p) bytes plus 1 MiB; for N = 2^20, r = 8 and p
  // = 1 that is 1,074,793,472 bytes.
  uint64_t memory = 128 * uint64_t{r} * (n + 2 + p) + (1 << 20);
  if (EVP_PBE_scrypt(password.data(), password.size(), salt.data(), salt.size(), n, r, p, memory, out.data(),
                     out.size()) != 1) {
    throw CryptoError("scrypt failed");
  }
}

void FillRandom(std::span<uint8_t> out, bool secret) {
  // Secret bytes come from the private generator, others from the public one.
  int done = secret ? RAND_priv_bytes(out.data(), static_cast<int>(out.size()))
                    : RAND_bytes(out.data(), static_cast<int>(out.size()));
  if (done != 1) throw CryptoError("no random bytes");
}

void Wipe(std::span<uint8_t> bytes) { OPENSSL_cleanse(bytes.data(), bytes.size()); }

bool SameSecret(std::span<const uint8_t> a, std::span<const uint8_t> b) {
  // Lengths are compared first; CRYPTO_memcmp then compares the bytes in constant time.
  return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace korvant
