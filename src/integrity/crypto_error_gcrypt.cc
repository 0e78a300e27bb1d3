/*
 * Builds CryptoError for libgcrypt, which keeps no error queue: only a returned code adds
 * gcry_strerror's text.
 */
#include <gcrypt.h>

#include "integrity/crypto_error.h"

namespace korvant {

CryptoError::CryptoError(const std::string& what) : std::runtime_error(what) {}

CryptoError::CryptoError(const std::string& what, unsigned int library_error)
    : std::runtime_error(what + ": " + gcry_strerror(library_error)) {}

}  // namespace korvant
