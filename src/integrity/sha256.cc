/*
 * Computes a whole SHA-256 with a one-use Sha256Hasher, and renders bytes as hexadecimal digit
 * pairs.
 */
#include "integrity/sha256.h"

namespace korvant {

Sha256Digest Sha256Of(std::span<const uint8_t> bytes) {
  Sha256Hasher hasher;
  hasher.Update(bytes);
  return hasher.Finish();
}

std::string HexText(std::span<const uint8_t> bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  text.reserve(bytes.size() * 2);
  for (uint8_t byte : bytes) {
    // The high nibble comes first, so 0x3A gives "3a".
    text.push_back(kDigits[byte >> 4]);
    text.push_back(kDigits[byte & 0xF]);
  }
  return text;
}

}  // namespace korvant
