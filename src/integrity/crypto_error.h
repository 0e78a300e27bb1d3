#pragma once
// A failure inside libcrypto that no input explains (no memory, a broken installation).

#include <stdexcept>
#include <string>

namespace korvant {

class CryptoError : public std::runtime_error {
 public:
  // `what` names the operation that failed; libcrypto's own reason is appended.
  explicit CryptoError(const std::string& what);
};

}  // namespace korvant
