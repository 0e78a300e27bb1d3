#pragma once
// The key that must have signed the checksum file of a package before anything of it is
// installed: a minisign public key file named on the host's command line or environment.

#include <optional>
#include <string>

#include "integrity/minisign_format.h"

namespace korvant {

struct TrustedKeyChoice {
  std::optional<MinisignPublicKey> key;  // nullopt: no key named
  std::string error;                     // a key named but unusable; empty when all is well
};

// Reads the public key file `option` (--trusted-key) or, when that is empty, `env`
// (KORVANT_TRUSTED_KEY); neither set: no key.
TrustedKeyChoice LoadTrustedKey(const std::string& option, const std::string& env);

}  // namespace korvant
