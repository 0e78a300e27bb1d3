#pragma once
// A failure inside the crypto library that no input explains (no memory, a broken
// installation).

#include <stdexcept>
#include <string>

namespace korvant {

class CryptoError : public std::runtime_error {
 public:
  // `what` names the operation that failed; the library's own reason is appended where the
  // library keeps one (libcrypto's error queue).
  explicit CryptoError(const std::string& what);
  // The same with the error code that the library returned (libgcrypt's).
  CryptoError(const std::string& what, unsigned int library_error);
};

}  // namespace korvant
