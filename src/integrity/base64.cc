#include "integrity/base64.h"

#include <openssl/evp.h>

namespace korvant {
namespace {

bool IsAlphabet(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

}  // namespace

std::string EncodeBase64(std::span<const uint8_t> bytes) {
  std::string text((bytes.size() + 2) / 3 * 4 + 1, '\0');
  int length = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes.data(),
                               static_cast<int>(bytes.size()));
  text.resize(static_cast<std::size_t>(length));
  return text;
}

std::optional<std::vector<uint8_t>> DecodeBase64(std::string_view text) {
  // EVP_DecodeBlock skips blanks and counts padding as zero bytes, so the form is checked
  // here and the padding taken off its result.
  constexpr std::size_t kLongest = 1 << 20;  // far more than any key or signature
  if (text.size() % 4 != 0 || text.size() > kLongest) return std::nullopt;
  std::size_t padding = 0;
  while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == '=') ++padding;
  for (std::size_t i = 0; i < text.size() - padding; ++i) {
    if (!IsAlphabet(text[i])) return std::nullopt;
  }
  std::vector<uint8_t> bytes(text.size() / 4 * 3);
  if (text.empty()) return bytes;
  int length = EVP_DecodeBlock(bytes.data(), reinterpret_cast<const unsigned char*>(text.data()),
                               static_cast<int>(text.size()));
  if (length < 0 || static_cast<std::size_t>(length) != bytes.size()) return std::nullopt;
  bytes.resize(bytes.size() - padding);
  return bytes;
}

}  // namespace korvant
