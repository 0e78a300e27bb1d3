#pragma once
// libgcrypt, the crypto library of the Windows build, made ready before its first use.

namespace korvant {

// Checks libgcrypt's version and finishes its start; later calls do nothing. Throws
// CryptoError when the library is older than the one built against.
void StartGcrypt();

}  // namespace korvant
