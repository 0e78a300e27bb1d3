#pragma once
// Signs a file as `minisign -S` does: a prehashed Ed25519 signature of the file's BLAKE2b-512
// and a global signature over it and the trusted comment.

#include <cstdint>
#include <span>
#include <string>

#include "integrity/minisign_format.h"
#include "pack/signing/signing_key.h"

namespace korvant {

// The signature of `file` by `key`. The comments must hold no line break and fit
// kLongestUntrustedComment and kLongestTrustedComment.
MinisignSignature SignWithMinisign(const SigningKey& key, std::span<const uint8_t> file,
                                   const std::string& untrusted_comment, const std::string& trusted_comment);

}  // namespace korvant
