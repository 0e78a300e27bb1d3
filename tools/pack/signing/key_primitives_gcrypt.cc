/*
 * Implements the key primitives with libgcrypt, starting the library before each call that uses
 * it; wiping and comparing are plain loops. Failures throw CryptoError.
 */
#include <gcrypt.h>

#include "integrity/crypto_error.h"
#include "integrity/gcrypt_library.h"
#include "pack/signing/key_primitives.h"

namespace korvant {

std::array<uint8_t, 32> Blake2b256Of(std::span<const uint8_t> bytes) {
  StartGcrypt();
  std::array<uint8_t, 32> digest;
  gcry_md_hash_buffer(GCRY_MD_BLAKE2B_256, digest.data(), bytes.data(), bytes.size());
  return digest;
}

// libgcrypt's scrypt has r = 8 built in; the parameters arrive as "subalgorithm" (N) and
// "iterations" (p).
void Scrypt(std::string_view password, std::span<const uint8_t> salt, uint64_t n, uint32_t p,
            std::span<uint8_t> out) {
  StartGcrypt();
  // Throws before an N wider than 32 bits reaches the call.
  if (n > 0xFFFFFFFFu) throw CryptoError("scrypt failed: N too large");
  gcry_error_t error = gcry_kdf_derive(password.data(), password.size(), GCRY_KDF_SCRYPT, static_cast<int>(n),
                                       salt.data(), salt.size(), p, out.size(), out.data());
  if (error != 0) throw CryptoError("scrypt failed", error);
}

void FillRandom(std::span<uint8_t> out, bool secret) {
  StartGcrypt();
  // `secret` selects libgcrypt's very strong level, other bytes the strong one.
  gcry_randomize(out.data(), out.size(), secret ? GCRY_VERY_STRONG_RANDOM : GCRY_STRONG_RANDOM);
}

void Wipe(std::span<uint8_t> bytes) {
  // Stores through a volatile pointer are kept even though the bytes are never read again.
  volatile uint8_t* target = bytes.data();
  for (std::size_t i = 0; i < bytes.size(); ++i) target[i] = 0;
}

bool SameSecret(std::span<const uint8_t> a, std::span<const uint8_t> b) {
  // Different lengths return at once; only the contents are compared in constant time.
  if (a.size() != b.size()) return false;
  uint8_t difference = 0;
  // ORing every XOR collects any difference without an early exit, so the time depends on the
  // length alone.
  for (std::size_t i = 0; i < a.size(); ++i) difference |= static_cast<uint8_t>(a[i] ^ b[i]);
  return difference == 0;
}

}  // namespace korvant
