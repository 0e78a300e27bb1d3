/*
 * Builds a prehashed minisign signature with two Ed25519 signatures under the key's seed: one over
 * the file's message and a global one over a message made from the signature record itself. The
 * record's comments and file signature are set before the global signature is made.
 */
#include "pack/signing/minisign_signer.h"

#include "integrity/signature_check.h"

namespace korvant {

MinisignSignature SignWithMinisign(const SigningKey& key, std::span<const uint8_t> file,
                                   const std::string& untrusted_comment, const std::string& trusted_comment) {
  MinisignSignature signature;
  signature.prehashed = true;
  signature.key_id = key.key_id;
  signature.untrusted_comment = untrusted_comment;
  signature.trusted_comment = trusted_comment;
  signature.signature = Ed25519Sign(key.seed, MinisignFileMessage(true, file));
  // Comes last, because the global message is built from the signature and trusted comment already
  // stored in the record.
  signature.global_signature = Ed25519Sign(key.seed, MinisignGlobalMessage(signature));
  return signature;
}

}  // namespace korvant
