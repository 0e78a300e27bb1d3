#pragma once
// SHA-256 of bytes that arrive in pieces, computed by the crypto library (libcrypto uses the
// processor's SHA instructions where it has them).

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace korvant {

using Sha256Digest = std::array<uint8_t, 32>;

class Sha256Hasher {
 public:
  Sha256Hasher();
  ~Sha256Hasher();
  Sha256Hasher(const Sha256Hasher&) = delete;
  Sha256Hasher& operator=(const Sha256Hasher&) = delete;

  // Adds the next bytes.
  void Update(std::span<const uint8_t> bytes);
  // The digest of everything added; the hasher then starts again from nothing.
  Sha256Digest Finish();

 private:
  struct Context;  // the crypto library's
  Context* context_;
};

// The SHA-256 of `bytes` at once.
Sha256Digest Sha256Of(std::span<const uint8_t> bytes);

// Lower-case hexadecimal digits of `bytes`, two per byte, as sha256sum prints them.
std::string HexText(std::span<const uint8_t> bytes);

}  // namespace korvant
