/*
 * Tests reading, writing and checking minisign keys and signatures against real minisign files,
 * both prehashed and legacy. Each reader takes the whole file text, and when it refuses it returns
 * an empty optional and sets an error message. Each writer must give back the very bytes that were
 * read. CheckMinisignSignature's verdict tells apart a wrong key id, a file the signature does not
 * match and a trusted comment the global signature does not match. Base64 decoding accepts only
 * the standard padded form.
 */
#include <gtest/gtest.h>

#include <string>

#include "integrity/base64.h"
#include "integrity/minisign_format.h"
#include "integrity/signature_check.h"

namespace korvant {
namespace {

// Views the text's bytes without copying, so the text must outlive the span; string literals do.
std::span<const uint8_t> Bytes(std::string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// Made by minisign 0.11: `minisign -G -W` and `minisign -S -m f -t "made for a test"` of the
// file "abc\n" (a prehashed signature).
constexpr char kPublicKey[] =
    "untrusted comment: minisign public key E12499E07C9BAC91\n"
    "RWSRrJt84Jkk4VaS+cONzNFPSn/FhrVL8yZS33YTAlfFXPQL5EuKHIwR\n";
constexpr char kSignature[] =
    "untrusted comment: signature from minisign secret key\n"
    "RUSRrJt84Jkk4cRqcFnaYHYYWl7SE1CKZZTmrGI4K6QNBQ/Lp9DH9fG5RORfdoduyjAtcj9Rwajnu5LUngq5IT266/Xs/jIoPAg=\n"
    "trusted comment: made for a test\n"
    "qXZkXpYcFLL4SC6gQxR4LnI4RMDZltTyXKvxNHtOTwDshJovvsleznQ7/4thC6mhQhuSB+B+Y6pDlCHLRTO8Dw==\n";
// The example of minisign's documentation: a legacy signature ("Ed", of the file itself) of
// the file "test".
constexpr char kLegacyPublicKey[] =
    "untrusted comment: minisign public key E7620F1842B4E81F\n"
    "RWQf6LRCGA9i53mlYecO4IzT51TGPpvWucNSCh1CBM0QTaLn73Y7GFO3\n";
constexpr char kLegacySignature[] =
    "untrusted comment: signature from minisign secret key\n"
    "RWQf6LRCGA9i59SLOFxz6NxvASXDJeRtuZykwQepbDEGt87ig1BNpWaVWuNrm73YiIiJbq71Wi+dP9eKL8OC351vwIasSSbXxwA=\n"
    "trusted comment: timestamp:1555779966\tfile:test\n"
    "QtKMXWyYcwdpZAlPF7tE2ENJkRd1ujvKjlj1m9RtHTBnZPa5WKU5uWRs5GoP5M/VqE81QFuMKI5k/SfNQUaOAA==\n";

TEST(MinisignTest, ReadsAndWritesMinisignsFilesByteForByte) {
  std::string error;
  std::optional<MinisignPublicKey> key = ReadMinisignPublicKey(kPublicKey, error);
  ASSERT_TRUE(key) << error;
  EXPECT_EQ(MinisignKeyIdText(key->key_id), "E12499E07C9BAC91");
  EXPECT_EQ(WriteMinisignPublicKey(*key), kPublicKey);
  std::optional<MinisignSignature> signature = ReadMinisignSignature(kSignature, error);
  ASSERT_TRUE(signature) << error;
  EXPECT_TRUE(signature->prehashed);
  EXPECT_EQ(signature->trusted_comment, "made for a test");
  EXPECT_EQ(WriteMinisignSignature(*signature), kSignature);
}

TEST(MinisignTest, ChecksTheFileTheKeyAndTheTrustedComment) {
  std::string error;
  MinisignPublicKey key = *ReadMinisignPublicKey(kPublicKey, error);
  MinisignSignature signature = *ReadMinisignSignature(kSignature, error);
  // A prehashed signature covers a hash of the file, yet a single changed byte still fails it.
  EXPECT_EQ(CheckMinisignSignature(key, signature, Bytes("abc\n")), SignatureVerdict::kGood);
  EXPECT_EQ(CheckMinisignSignature(key, signature, Bytes("abd\n")), SignatureVerdict::kFileMismatch);

  MinisignSignature changed = signature;
  changed.trusted_comment = "made for a test!";
  EXPECT_EQ(CheckMinisignSignature(key, changed, Bytes("abc\n")), SignatureVerdict::kTrustedCommentMismatch);
  // A flipped bit in the file signature fails the file check. A flipped bit in the global
  // signature fails only the comment check, as an edited comment does, because the global
  // signature is what vouches for the comment.
  changed = signature;
  changed.signature[10] ^= 1;
  EXPECT_EQ(CheckMinisignSignature(key, changed, Bytes("abc\n")), SignatureVerdict::kFileMismatch);
  changed = signature;
  changed.global_signature[63] ^= 0x80;
  EXPECT_EQ(CheckMinisignSignature(key, changed, Bytes("abc\n")), SignatureVerdict::kTrustedCommentMismatch);

  MinisignPublicKey other = *ReadMinisignPublicKey(kLegacyPublicKey, error);
  // A key with another id gets the verdict for that case, not a failed check of the bytes.
  EXPECT_EQ(CheckMinisignSignature(other, signature, Bytes("abc\n")), SignatureVerdict::kOtherKey);
  // The same id on another key cannot pass either.
  other.key_id = key.key_id;
  // With the ids equal, the verdict comes from the signature itself, which the wrong key cannot
  // verify.
  EXPECT_EQ(CheckMinisignSignature(other, signature, Bytes("abc\n")), SignatureVerdict::kFileMismatch);
}

TEST(MinisignTest, LegacySignaturesOfTheFileItself) {
  std::string error;
  MinisignPublicKey key = *ReadMinisignPublicKey(kLegacyPublicKey, error);
  MinisignSignature signature = *ReadMinisignSignature(kLegacySignature, error);
  // A legacy signature signs the file's bytes directly, and it gets the same verdicts.
  EXPECT_FALSE(signature.prehashed);
  EXPECT_EQ(MinisignKeyIdText(key.key_id), "E7620F1842B4E81F");
  EXPECT_EQ(CheckMinisignSignature(key, signature, Bytes("test")), SignatureVerdict::kGood);
  EXPECT_EQ(CheckMinisignSignature(key, signature, Bytes("tesT")), SignatureVerdict::kFileMismatch);
}

TEST(MinisignTest, RefusesMalformedSignatureFiles) {
  std::string good = kSignature;
  std::string first = good.substr(0, good.find('\n') + 1);
  std::string payload = "RUSRrJt84Jkk4cRqcFnaYHYYWl7SE1CKZZTmrGI4K6QNBQ/Lp9DH9fG5RORfdoduyjAtcj9Rwajnu5LUngq5IT266/Xs/jIoPAg=";
  // Searching from offset 20 skips the "trusted comment:" that starts at offset 2 inside the first
  // line's "untrusted comment:", so rest holds the last two lines.
  std::string rest = good.substr(good.find("trusted comment:", 20) - 0);
  struct Case {
    std::string text, error;
  } cases[] = {
      {"", "it is cut short (4 lines expected, 0 found)"},
      {good.substr(0, good.size() / 2), "it is cut short (4 lines expected, 2 found)"},
      {good.substr(0, good.size() - 10), "the global signature is not 64 bytes of base64"},
      {good + "more\n", "it has more than 4 lines"},
      {"comment: x\n" + good.substr(first.size()), "a line does not begin with \"untrusted comment: \""},
      {first + payload.substr(0, 96) + "\n" + rest, "the signature is not 74 bytes of base64"},
      {first + payload.substr(0, 99) + "!\n" + rest, "the signature is not 74 bytes of base64"},
      {first + "RU" + payload.substr(2) + " \n" + rest, "the signature is not 74 bytes of base64"},
      {first + "RX" + payload.substr(2) + "\n" + rest, "it is no Ed25519 signature"},
      {first + payload + "\ntrusted comment: " + std::string(8001, 'x') + "\nAAAA\n",
       "a comment is longer than 8000 bytes"},
      {"untrusted comment: " + std::string(10 << 20, 'x') + "\n" + good.substr(first.size()),
       "a comment is longer than 1000 bytes"},
      {first + payload + "\ntrusted comment: made for\ra test\n" + good.substr(good.rfind('\n', good.size() - 2) + 1),
       "a comment holds a carriage return"},
  };
  // The payload is 100 base64 characters ending in one "=", which decodes to 74 bytes. 96
  // characters give 72 bytes, a "!" in place of the padding is not base64, and a trailing space is
  // refused rather than trimmed. "RX" keeps the 74 bytes but changes the leading bytes, which are
  // read as the signature's kind.
  for (const Case& c : cases) {
    std::string error;
    // Each case must fail with exactly its own message, so the order of the reader's checks
    // decides which fault is reported. The over-long trusted comment is refused for its length
    // before the "AAAA" global signature is looked at.
    EXPECT_FALSE(ReadMinisignSignature(c.text, error)) << c.text.substr(0, 200);
    EXPECT_EQ(error, c.error) << c.text.substr(0, 200);
  }
  std::string error;
  // Blank lines after the fourth line are not counted, unlike the "more" line above.
  EXPECT_TRUE(ReadMinisignSignature(good + "\n\n", error)) << error;
}

TEST(MinisignTest, RefusesMalformedKeys) {
  std::string error;
  // The key's last character is swapped for padding, which leaves it one byte short of 42.
  EXPECT_FALSE(ReadMinisignPublicKey("untrusted comment: x\nRWSRrJt84Jkk4VaS+cONzNFPSn/FhrVL8yZS33YTAlfFXPQL5EuKHIw=\n", error));
  EXPECT_EQ(error, "the key is not 42 bytes of base64");
  EXPECT_FALSE(ReadMinisignPublicKey("RWSRrJt84Jkk4VaS+cONzNFPSn/FhrVL8yZS33YTAlfFXPQL5EuKHIwR\n", error));
  EXPECT_EQ(error, "it is cut short (2 lines expected, 1 found)");
  // A public key read as a secret key fails on its length: 42 bytes where 158 are needed.
  EXPECT_FALSE(ReadMinisignSecretKey(kPublicKey, error));
  EXPECT_EQ(error, "the key is not 158 bytes of base64");
  EXPECT_FALSE(ReadMinisignPublicKey(kSignature, error));
}

TEST(MinisignTest, ReadsBothKindsOfMinisignSecretKey) {
  // `minisign -G -W` writes zero salt, limits and checksum; `minisign -G` the scrypt
  // parameters of libsodium's "sensitive" level.
  constexpr char kPlain[] =
      "untrusted comment: minisign encrypted secret key\n"
      "RWQAAEIyAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAkaybfOCZJOGPpt0efB5cTDlVSoJemKbFmWHvo5vS"
      "WhS1mnMpAjHil1aS+cONzNFPSn/FhrVL8yZS33YTAlfFXPQL5EuKHIwRAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=\n";
  constexpr char kEncrypted[] =
      "untrusted comment: minisign encrypted secret key\n"
      "RWRTY0IyHC6iSYXNeSGyTrMKbeIoTplWxw9inR/nLoTB4y77SY0AAAACAAAAAAAAAEAAAAAAQ/uPT+st/e5cj3Gc6bt41T4uKbp+r1SAO2+AusRJ"
      "D0c9uIaMKbwcM60IMLeONQG6AdWbvuSCEiteB3EAcvzy4XvGj93UVi23ybR8p9/u8DE9DM7HioobKY0axouVSCorjYUU2qKP9rk=\n";
  std::string error;
  std::optional<MinisignSecretKey> plain = ReadMinisignSecretKey(kPlain, error);
  ASSERT_TRUE(plain) << error;
  // The unencrypted key reads back with zero limits, and both kinds must be written back byte for
  // byte.
  EXPECT_FALSE(plain->encrypted);
  EXPECT_EQ(plain->opslimit, 0u);
  EXPECT_EQ(WriteMinisignSecretKey(*plain), kPlain);
  std::optional<MinisignSecretKey> sealed = ReadMinisignSecretKey(kEncrypted, error);
  ASSERT_TRUE(sealed) << error;
  EXPECT_TRUE(sealed->encrypted);
  EXPECT_EQ(sealed->opslimit, 33554432u);
  EXPECT_EQ(sealed->memlimit, 1073741824u);
  EXPECT_EQ(WriteMinisignSecretKey(*sealed), kEncrypted);
}

TEST(Base64Test, StrictStandardForm) {
  // The inputs cover every length modulo 3, so no padding, one "=" and two "=" are each
  // round-tripped.
  for (std::string text : {"", "f", "fo", "foo", "foob", "fooba", "foobar"}) {
    std::string encoded = EncodeBase64({reinterpret_cast<const uint8_t*>(text.data()), text.size()});
    std::optional<std::vector<uint8_t>> decoded = DecodeBase64(encoded);
    ASSERT_TRUE(decoded) << encoded;
    EXPECT_EQ(std::string(decoded->begin(), decoded->end()), text);
  }
  EXPECT_EQ(EncodeBase64({reinterpret_cast<const uint8_t*>("foob"), 4}), "Zm9vYg==");
  // These are refused: a missing pad, an inner or leading space, too much padding, padding in
  // mid-text, the URL-safe alphabet and a line end.
  for (const char* bad : {"Zm9vYg=", "Zm9v Yg==", "Zm9vY===", "Zm=vYg==", "Zm9vYg-_", " Zm9v", "Zm9v\n"}) {
    EXPECT_FALSE(DecodeBase64(bad)) << bad;
  }
}

}  // namespace
}  // namespace korvant
