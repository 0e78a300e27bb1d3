/*
 * Checks the signing key code: scrypt parameters derived from operation and memory limits, and
 * keys locked with a password and opened again. It checks the refusals for a wrong password, a
 * damaged key and limits above minisign's own. It also checks that SignWithMinisign signatures
 * pass CheckMinisignSignature for the signer's public key and are reported as another key's
 * otherwise.
 */
#include "pack/signing/signing_key.h"

#include <gtest/gtest.h>

#include "integrity/signature_check.h"
#include "pack/signing/minisign_signer.h"

namespace korvant {
namespace {

// libsodium's "interactive" limits: 16 MiB, quick enough for tests.
constexpr ScryptLimits kQuickLimits = {524288, 16777216};

TEST(SigningKeyTest, ScryptParametersAsLibsodiumChoosesThem) {
  struct Case {
    ScryptLimits limits;
    uint64_t n;
    uint32_t p;
  } cases[] = {
      {kMinisignScryptLimits, uint64_t{1} << 20, 1},  // minisign's keys: 1 GiB
      {kQuickLimits, uint64_t{1} << 14, 1},
      {{32768, uint64_t{1} << 30}, uint64_t{1} << 10, 1},     // the operations limit is the tighter
      {{0, 0}, uint64_t{1} << 1, 512},                        // raised to 32768 operations
      {{uint64_t{1} << 28, 16777216}, uint64_t{1} << 14, 512},  // p grows with the operations
  };
  // r stays 8 in every case, and only n and p follow the limits. With limits {0, 0}, n falls to 2
  // while p rises to 512.
  for (const Case& c : cases) {
    ScryptParameters parameters = ScryptParametersFor(c.limits);
    EXPECT_EQ(parameters.n, c.n) << c.limits.opslimit << " " << c.limits.memlimit;
    EXPECT_EQ(parameters.r, 8u);
    EXPECT_EQ(parameters.p, c.p) << c.limits.opslimit << " " << c.limits.memlimit;
  }
}

TEST(SigningKeyTest, LockedKeysOpenWithTheirPasswordOnly) {
  SigningKey key = GenerateSigningKey();
  std::string error;
  // The quick limits keep locking and unlocking fast while still using scrypt.
  MinisignSecretKey sealed = LockSigningKey(key, std::string("geheim"), kQuickLimits);
  EXPECT_TRUE(sealed.encrypted);
  EXPECT_EQ(sealed.opslimit, kQuickLimits.opslimit);
  std::optional<SigningKey> opened = UnlockSigningKey(sealed, "geheim", error);
  ASSERT_TRUE(opened) << error;
  EXPECT_EQ(opened->key_id, key.key_id);
  EXPECT_EQ(opened->seed, key.seed);
  // The password is matched exactly, so a change of case alone fails.
  EXPECT_FALSE(UnlockSigningKey(sealed, "Geheim", error));
  EXPECT_EQ(error, "wrong password for this key");

  // Without a password the key is stored unencrypted and opens with an empty password.
  MinisignSecretKey plain = LockSigningKey(key, std::nullopt);
  EXPECT_FALSE(plain.encrypted);
  ASSERT_TRUE(UnlockSigningKey(plain, "", error)) << error;
  plain.sealed[20] ^= 1;  // in the seed: the public half no longer belongs to it
  EXPECT_FALSE(UnlockSigningKey(plain, "", error));
  EXPECT_EQ(error, "the secret key is damaged (its two halves do not belong together)");

  // A memory limit twice minisign's own is refused with its own message, even with the right
  // password.
  sealed.memlimit = kMinisignScryptLimits.memlimit * 2;
  EXPECT_FALSE(UnlockSigningKey(sealed, "geheim", error));
  EXPECT_EQ(error, "the key asks scrypt for more work than minisign ever does");
}

TEST(SigningKeyTest, SignaturesPassTheCheckOfTheirPublicKey) {
  SigningKey key = GenerateSigningKey(), other = GenerateSigningKey();
  // Two generated keys must differ in id, or the kOtherKey check below could not tell them apart.
  EXPECT_NE(key.key_id, other.key_id);
  std::string file = "0123  SETUP1.PAK\n";
  std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(file.data()), file.size());
  MinisignSignature signature = SignWithMinisign(key, bytes, "untrusted", "trusted");
  // The signature is made over a hash of the bytes, not the bytes themselves.
  EXPECT_TRUE(signature.prehashed);
  EXPECT_EQ(CheckMinisignSignature(PublicKeyOf(key), signature, bytes), SignatureVerdict::kGood);
  // A signature checked against the wrong public key yields kOtherKey rather than a plain failure.
  EXPECT_EQ(CheckMinisignSignature(PublicKeyOf(other), signature, bytes), SignatureVerdict::kOtherKey);
}

}  // namespace
}  // namespace korvant
