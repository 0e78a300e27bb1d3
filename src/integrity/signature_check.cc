/*
 * Reaches a minisign verdict in three checks, stopping at the first that fails: the key id, then
 * the Ed25519 signature of the file's message, then the global signature over the signature and
 * the trusted comment. DescribeVerdict turns each verdict into the text of a message.
 */
#include "integrity/signature_check.h"

#include "integrity/blake2b.h"
#include "integrity/ed25519.h"

namespace korvant {

std::vector<uint8_t> MinisignFileMessage(bool prehashed, std::span<const uint8_t> file) {
  // An "Ed" signature covers the file's own bytes, so the whole file is copied.
  if (!prehashed) return {file.begin(), file.end()};
  Blake2b512Digest digest = Blake2b512Of(file);
  return {digest.begin(), digest.end()};
}

std::vector<uint8_t> MinisignGlobalMessage(const MinisignSignature& signature) {
  // The 64 signature bytes come first and the trusted comment follows with no separator, so
  // changing either one changes this message.
  std::vector<uint8_t> message(signature.signature.begin(), signature.signature.end());
  message.insert(message.end(), signature.trusted_comment.begin(), signature.trusted_comment.end());
  return message;
}

SignatureVerdict CheckMinisignSignature(const MinisignPublicKey& key, const MinisignSignature& signature,
                                        std::span<const uint8_t> file) {
  // Checked first, so a signature made by another key is reported as such rather than as a file
  // mismatch.
  if (signature.key_id != key.key_id) return SignatureVerdict::kOtherKey;
  if (!Ed25519Verify(key.key, MinisignFileMessage(signature.prehashed, file), signature.signature)) {
    return SignatureVerdict::kFileMismatch;
  }
  if (!Ed25519Verify(key.key, MinisignGlobalMessage(signature), signature.global_signature)) {
    return SignatureVerdict::kTrustedCommentMismatch;
  }
  return SignatureVerdict::kGood;
}

std::string DescribeVerdict(SignatureVerdict verdict, const MinisignPublicKey& key,
                            const MinisignSignature& signature) {
  switch (verdict) {
    case SignatureVerdict::kGood:
      return "good signature by key " + MinisignKeyIdText(key.key_id) + ", trusted comment: " +
             signature.trusted_comment;
    case SignatureVerdict::kOtherKey:
      return "signed by key " + MinisignKeyIdText(signature.key_id) + ", not by the trusted key " +
             MinisignKeyIdText(key.key_id);
    case SignatureVerdict::kFileMismatch:
      return "the signature does not match the file (another file's signature, or damaged)";
    case SignatureVerdict::kTrustedCommentMismatch:
      return "the trusted comment was changed after signing";
  }
  // Reached only for a value outside the four enumerators.
  return {};
}

}  // namespace korvant
