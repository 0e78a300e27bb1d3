/*
 * Sha256Hasher built on a libgcrypt message-digest handle held in Context. The library is started
 * before the handle is opened, and Finish resets the handle so the same hasher can take a new
 * message.
 */
#include <gcrypt.h>

#include <algorithm>

#include "integrity/crypto_error.h"
#include "integrity/gcrypt_library.h"
#include "integrity/sha256.h"

namespace korvant {

struct Sha256Hasher::Context {
  gcry_md_hd_t md;
};

Sha256Hasher::Sha256Hasher() : context_(new Context{nullptr}) {
  StartGcrypt();
  if (gcry_error_t error = gcry_md_open(&context_->md, GCRY_MD_SHA256, 0); error != 0) {
    // A destructor does not run when its constructor throws, so the context is freed here.
    delete context_;
    throw CryptoError("SHA-256 cannot start", error);
  }
}

Sha256Hasher::~Sha256Hasher() {
  gcry_md_close(context_->md);
  delete context_;
}

void Sha256Hasher::Update(std::span<const uint8_t> bytes) {
  gcry_md_write(context_->md, bytes.data(), bytes.size());
}

Sha256Digest Sha256Hasher::Finish() {
  Sha256Digest digest;
  const unsigned char* result = gcry_md_read(context_->md, GCRY_MD_SHA256);
  if (result == nullptr) throw CryptoError("SHA-256 failed");
  std::copy_n(result, digest.size(), digest.begin());
  // The digest is copied out before this call, because the reset starts the handle over for the
  // next message.
  gcry_md_reset(context_->md);
  return digest;
}

}  // namespace korvant
