#pragma once
// The supplier's signing key, unlocked: what minisign keeps in its secret key file, in
// the clear. Wiped from memory when it goes.

#include <optional>
#include <string>
#include <string_view>

#include "integrity/ed25519.h"
#include "integrity/minisign_format.h"

namespace korvant {

struct SigningKey {
  MinisignKeyId key_id{};
  Ed25519Seed seed{};
  Ed25519PublicKey public_key{};

  SigningKey() = default;
  SigningKey(const SigningKey&) = default;
  SigningKey& operator=(const SigningKey&) = default;
  ~SigningKey();
};

// How hard scrypt works on a password: libsodium's limits, as minisign stores them.
struct ScryptLimits {
  uint64_t opslimit, memlimit;
};
// What minisign uses for every key it makes (libsodium's "sensitive" level: 1 GiB).
inline constexpr ScryptLimits kMinisignScryptLimits = {33554432, 1073741824};

// scrypt's parameters for libsodium's limits, chosen as libsodium's
// crypto_pwhash_scryptsalsa208sha256 chooses them: r = 8; when the operations limit is the
// tighter one, p = 1 and N the largest power of two with 4 * N * r within it; otherwise N
// from the memory limit (128 * N * r within it) and p from what the operations limit leaves.
struct ScryptParameters {
  uint64_t n;
  uint32_t r, p;
};
ScryptParameters ScryptParametersFor(const ScryptLimits& limits);

// A new key pair with a random key id.
SigningKey GenerateSigningKey();

// The public key file's contents for `key`.
MinisignPublicKey PublicKeyOf(const SigningKey& key);

// The secret key file for `key`: encrypted with `password` under `limits` as minisign does
// (scrypt, then the checksum that tells a wrong password), or in the clear without a
// password (as `minisign -G -W` writes it, with no checksum).
MinisignSecretKey LockSigningKey(const SigningKey& key, const std::optional<std::string>& password,
                                 const ScryptLimits& limits = kMinisignScryptLimits);

// The key in `secret`, decrypted with `password` when it is encrypted. Nullopt, with the
// reason in `error`: a wrong password, limits beyond minisign's own, a damaged key.
std::optional<SigningKey> UnlockSigningKey(const MinisignSecretKey& secret, std::string_view password,
                                           std::string& error);

}  // namespace korvant
