/*
 * Computes BLAKE2b-512 through libcrypto's one-shot EVP_Digest; a failed call, or a length other
 * than 64 bytes, throws CryptoError because no input explains it.
 */
#include "integrity/blake2b.h"

#include <openssl/evp.h>

#include "integrity/crypto_error.h"

namespace korvant {

Blake2b512Digest Blake2b512Of(std::span<const uint8_t> bytes) {
  Blake2b512Digest digest;
  unsigned int length = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, EVP_blake2b512(), nullptr) != 1 ||
      length != digest.size()) {
    throw CryptoError("BLAKE2b-512 failed");
  }
  return digest;
}

}  // namespace korvant
