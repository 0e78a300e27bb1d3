#include "integrity/crypto_error.h"

#include <openssl/err.h>

namespace korvant {
namespace {

std::string WithReason(const std::string& what) {
  unsigned long code = ERR_get_error();
  ERR_clear_error();
  if (code == 0) return what;
  char reason[256];
  ERR_error_string_n(code, reason, sizeof reason);
  return what + ": " + reason;
}

}  // namespace

CryptoError::CryptoError(const std::string& what) : std::runtime_error(WithReason(what)) {}

// libcrypto reports through its error queue, not through return codes.
CryptoError::CryptoError(const std::string& what, unsigned int) : CryptoError(what) {}

}  // namespace korvant
