#pragma once
// Checks a minisign signature of a file against a trusted public key, as `minisign -V` does:
// the key id, the signature of the file (or of its BLAKE2b-512) and the global signature that
// covers the trusted comment.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "integrity/minisign_format.h"

namespace korvant {

enum class SignatureVerdict {
  kGood,
  kOtherKey,            // made by a key with another id
  kFileMismatch,        // not a signature of these bytes (or damaged)
  kTrustedCommentMismatch,  // the file matches, the trusted comment was changed
};

// The verdict on `signature` for the bytes `file` and the trusted `key`.
SignatureVerdict CheckMinisignSignature(const MinisignPublicKey& key, const MinisignSignature& signature,
                                        std::span<const uint8_t> file);

// What the verdict says, for a message that names the signature file before it.
std::string DescribeVerdict(SignatureVerdict verdict, const MinisignPublicKey& key,
                            const MinisignSignature& signature);

// What the first Ed25519 signature covers: the BLAKE2b-512 of `file` when `prehashed`, else
// the file's bytes.
std::vector<uint8_t> MinisignFileMessage(bool prehashed, std::span<const uint8_t> file);

// What the global signature covers: the file's signature, then the trusted comment.
std::vector<uint8_t> MinisignGlobalMessage(const MinisignSignature& signature);

}  // namespace korvant
