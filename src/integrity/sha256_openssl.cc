/*
 * Sha256Hasher built on an OpenSSL EVP digest context. Every failing library call throws
 * CryptoError, and Finish initializes the context again so the hasher starts a new message.
 */
#include <openssl/evp.h>

#include "integrity/crypto_error.h"
#include "integrity/sha256.h"

namespace korvant {

struct Sha256Hasher::Context {
  EVP_MD_CTX* md;
};

Sha256Hasher::Sha256Hasher() : context_(new Context{EVP_MD_CTX_new()}) {
  if (context_->md == nullptr || EVP_DigestInit_ex2(context_->md, EVP_sha256(), nullptr) != 1) {
    // Freeing a null context does nothing, so this covers a failed allocation as well as a failed
    // init; the destructor would not run after the throw.
    EVP_MD_CTX_free(context_->md);
    delete context_;
    throw CryptoError("SHA-256 cannot start");
  }
}

Sha256Hasher::~Sha256Hasher() {
  EVP_MD_CTX_free(context_->md);
  delete context_;
}

void Sha256Hasher::Update(std::span<const uint8_t> bytes) {
  if (EVP_DigestUpdate(context_->md, bytes.data(), bytes.size()) != 1) throw CryptoError("SHA-256 failed");
}

Sha256Digest Sha256Hasher::Finish() {
  Sha256Digest digest;
  unsigned int length = 0;
  if (EVP_DigestFinal_ex(context_->md, digest.data(), &length) != 1 || length != digest.size() ||
      EVP_DigestInit_ex2(context_->md, EVP_sha256(), nullptr) != 1) {
    throw CryptoError("SHA-256 failed");
  }
  return digest;
}

}  // namespace korvant
