/*
 * Implements Ed25519 through libcrypto's EVP interface. Raw 32-byte seeds and public keys become
 * EVP_PKEY objects. Signing and verifying run one-shot over the whole message with no digest
 * chosen, as Ed25519 needs. Key and Context free their objects on every path.
 */
#include "integrity/ed25519.h"

#include <openssl/evp.h>

#include <memory>

#include "integrity/crypto_error.h"

namespace korvant {
namespace {

struct KeyFree {
  void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct ContextFree {
  void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;
using Context = std::unique_ptr<EVP_MD_CTX, ContextFree>;

Key PrivateKey(const Ed25519Seed& seed) {
  // The seed is handed over as the raw private key; if no key can be made, CryptoError is thrown.
  Key key(EVP_PKEY_new_raw_private_key(EVP_PKEY_ED25519, nullptr, seed.data(), seed.size()));
  if (!key) throw CryptoError("Ed25519 key cannot be made");
  return key;
}

}  // namespace

bool Ed25519Verify(const Ed25519PublicKey& public_key, std::span<const uint8_t> message,
                   const Ed25519Signature& signature) {
  Key key(EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, public_key.data(), public_key.size()));
  Context context(EVP_MD_CTX_new());
  // A missing context is a library failure and throws, while a key that cannot be made only leads
  // to a false result below.
  if (!context) throw CryptoError("Ed25519 cannot start");
  // A point that is no valid key is refused here, like a wrong signature.
  if (!key || EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1) return false;
  return EVP_DigestVerify(context.get(), signature.data(), signature.size(), message.data(), message.size()) == 1;
}

Ed25519Signature Ed25519Sign(const Ed25519Seed& seed, std::span<const uint8_t> message) {
  Key key = PrivateKey(seed);
  Context context(EVP_MD_CTX_new());
  Ed25519Signature signature;
  // length goes in as the room available and comes back as the number of bytes written; anything
  // but 64 throws.
  std::size_t length = signature.size();
  if (!context || EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1 ||
      EVP_DigestSign(context.get(), signature.data(), &length, message.data(), message.size()) != 1 ||
      length != signature.size()) {
    throw CryptoError("Ed25519 signing failed");
  }
  return signature;
}

Ed25519PublicKey Ed25519PublicKeyOf(const Ed25519Seed& seed) {
  Key key = PrivateKey(seed);
  Ed25519PublicKey public_key;
  std::size_t length = public_key.size();
  // The raw public key must come back as exactly 32 bytes.
  if (EVP_PKEY_get_raw_public_key(key.get(), public_key.data(), &length) != 1 || length != public_key.size()) {
    throw CryptoError("Ed25519 public key cannot be derived");
  }
  return public_key;
}

}  // namespace korvant
