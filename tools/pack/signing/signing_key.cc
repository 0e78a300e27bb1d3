/*
 * Converts between a SigningKey and minisign's secret key record. The 104-byte sealed part holds
 * key id, seed, public key and a 32-byte checksum at fixed offsets. Locking copies these in and,
 * with a password, adds the checksum and XORs the whole with a scrypt keystream from a random
 * salt. Unlocking undoes the XOR, compares checksums to tell a wrong password, then checks that
 * the public key belongs to the seed. Temporary copies of secret bytes are wiped once used.
 */
#include "pack/signing/signing_key.h"

#include <algorithm>
#include <vector>

#include "pack/signing/key_primitives.h"

namespace korvant {
namespace {

constexpr std::string_view kAlgorithm = "Ed";
// 8 bytes of key id, 32 of seed, 32 of public key, 32 of checksum: 104 in all.
constexpr std::size_t kKeyIdAt = 0, kSeedAt = 8, kPublicKeyAt = 40, kChecksumAt = 72;
using Sealed = std::array<uint8_t, 104>;

// minisign's checksum of a secret key: BLAKE2b with 32 bytes of output over the algorithm,
// the key id and the secret key.
std::array<uint8_t, 32> KeyChecksum(const Sealed& plain) {
  std::vector<uint8_t> covered(kAlgorithm.begin(), kAlgorithm.end());
  // Covers bytes 0 to 71 (id, seed, public key), never the checksum itself.
  covered.insert(covered.end(), plain.begin() + kKeyIdAt, plain.begin() + kChecksumAt);
  std::array<uint8_t, 32> checksum = Blake2b256Of(covered);
  // The copy holds the seed, so it is wiped before it is freed.
  Wipe(covered);
  return checksum;
}

// The keystream that is XORed over the sealed part.
Sealed ScryptStream(std::string_view password, const std::array<uint8_t, 32>& salt, const ScryptLimits& limits) {
  ScryptParameters parameters = ScryptParametersFor(limits);
  Sealed stream;
  // The keystream covers all 104 bytes, the checksum included.
  Scrypt(password, salt, parameters.n, parameters.p, stream);
  return stream;
}

void Xor(Sealed& target, const Sealed& stream) {
  for (std::size_t i = 0; i < target.size(); ++i) target[i] ^= stream[i];
}

template <std::size_t N>
void CopyOut(const Sealed& from, std::size_t at, std::array<uint8_t, N>& to) {
  std::copy_n(from.begin() + static_cast<std::ptrdiff_t>(at), N, to.begin());
}
template <std::size_t N>
void CopyIn(const std::array<uint8_t, N>& from, Sealed& to, std::size_t at) {
  std::copy(from.begin(), from.end(), to.begin() + static_cast<std::ptrdiff_t>(at));
}

}  // namespace

// Each copy wipes its own seed when it goes.
SigningKey::~SigningKey() { Wipe(seed); }

ScryptParameters ScryptParametersFor(const ScryptLimits& limits) {
  // Operations limit raised to at least 32768.
  uint64_t opslimit = std::max<uint64_t>(limits.opslimit, 32768);
  constexpr uint32_t r = 8;
  auto largest_log2 = [](uint64_t max_n) {
    unsigned log2 = 1;
    while (log2 < 63 && (uint64_t{1} << log2) <= max_n / 2) ++log2;
    return log2;
  };
  // The operations limit is the tighter one: p is 1 and N comes from it.
  if (opslimit < limits.memlimit / 32) {
    return {uint64_t{1} << largest_log2(opslimit / (r * 4)), r, 1};
  }
  // With kMinisignScryptLimits: 2^25 is not below 2^30 / 32, so this branch runs; N = 2^30 / 1024
  // = 2^20, max_rp = (2^25 / 4) / 2^20 = 8, p = 8 / 8 = 1.
  uint64_t n = uint64_t{1} << largest_log2(limits.memlimit / (r * 128));
  uint64_t max_rp = std::min<uint64_t>((opslimit / 4) / n, 0x3fffffff);
  return {n, r, static_cast<uint32_t>(max_rp) / r};
}

SigningKey GenerateSigningKey() {
  SigningKey key;
  // The key id is not secret; only the seed uses the generator for secrets.
  FillRandom(key.key_id, false);
  FillRandom(key.seed, true);
  key.public_key = Ed25519PublicKeyOf(key.seed);
  return key;
}

MinisignPublicKey PublicKeyOf(const SigningKey& key) { return {key.key_id, key.public_key}; }

MinisignSecretKey LockSigningKey(const SigningKey& key, const std::optional<std::string>& password,
                                 const ScryptLimits& limits) {
  MinisignSecretKey secret;
  secret.untrusted_comment = "minisign encrypted secret key";
  CopyIn(key.key_id, secret.sealed, kKeyIdAt);
  CopyIn(key.seed, secret.sealed, kSeedAt);
  CopyIn(key.public_key, secret.sealed, kPublicKeyAt);
  // Without a password the record stays unencrypted, with no checksum and no salt written.
  if (!password) return secret;
  // The checksum is taken over the plain bytes, before the XOR hides them.
  CopyIn(KeyChecksum(secret.sealed), secret.sealed, kChecksumAt);
  secret.encrypted = true;
  secret.opslimit = limits.opslimit;
  secret.memlimit = limits.memlimit;
  FillRandom(secret.salt, false);
  Sealed stream = ScryptStream(*password, secret.salt, limits);
  Xor(secret.sealed, stream);
  Wipe(stream);
  return secret;
}

std::optional<SigningKey> UnlockSigningKey(const MinisignSecretKey& secret, std::string_view password,
                                           std::string& error) {
  Sealed plain = secret.sealed;
  if (secret.encrypted) {
    // Limits read from the file are refused before scrypt runs, so a key file cannot demand more
    // memory or time than minisign's own keys.
    if (secret.opslimit > kMinisignScryptLimits.opslimit || secret.memlimit > kMinisignScryptLimits.memlimit) {
      error = "the key asks scrypt for more work than minisign ever does";
      return std::nullopt;
    }
    // The same limits give the same parameters as when the key was locked, so the XOR undoes the
    // locking.
    Sealed stream = ScryptStream(password, secret.salt, {secret.opslimit, secret.memlimit});
    Xor(plain, stream);
    Wipe(stream);
    std::array<uint8_t, 32> stored;
    CopyOut(plain, kChecksumAt, stored);
    if (!SameSecret(stored, KeyChecksum(plain))) {
      Wipe(plain);
      error = "wrong password for this key";
      return std::nullopt;
    }
  }
  SigningKey key;
  CopyOut(plain, kKeyIdAt, key.key_id);
  CopyOut(plain, kSeedAt, key.seed);
  CopyOut(plain, kPublicKeyAt, key.public_key);
  Wipe(plain);
  // Catches a damaged record that has no checksum, or whose checksum matches while the halves
  // differ; the key's destructor wipes its seed on this path too.
  if (Ed25519PublicKeyOf(key.seed) != key.public_key) {
    error = "the secret key is damaged (its two halves do not belong together)";
    return std::nullopt;
  }
  return key;
}

}  // namespace korvant
