/*
 * Computes BLAKE2b-512 through libgcrypt, which StartGcrypt must ready first; gcry_md_hash_buffer
 * fills all 64 digest bytes in one call.
 */
#include <gcrypt.h>

#include "integrity/blake2b.h"
#include "integrity/gcrypt_library.h"

namespace korvant {

Blake2b512Digest Blake2b512Of(std::span<const uint8_t> bytes) {
  StartGcrypt();
  Blake2b512Digest digest;
  gcry_md_hash_buffer(GCRY_MD_BLAKE2B_512, digest.data(), bytes.data(), bytes.size());
  return digest;
}

}  // namespace korvant
