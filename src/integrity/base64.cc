/*
 * Converts between bytes and standard base64 text. EncodeBase64 packs each three bytes into a
 * 24-bit group and writes four alphabet characters, padding a short last group with '='.
 * DecodeBase64 maps each character back through SixBitsOf and unpacks every four characters into
 * three bytes, then drops the bytes that the padding stood for.
 */
#include "integrity/base64.h"

namespace korvant {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The six bits a character stands for, or -1 outside the alphabet.
int SixBitsOf(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

}  // namespace

std::string EncodeBase64(std::span<const uint8_t> bytes) {
  std::string text;
  // Four characters are reserved for each started group of three bytes; e.g. 4 bytes give (4 + 2)
  // / 3 * 4 = 8.
  text.reserve((bytes.size() + 2) / 3 * 4);
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    std::size_t left = bytes.size() - i;
    uint32_t group = uint32_t{bytes[i]} << 16;
    if (left > 1) group |= uint32_t{bytes[i + 1]} << 8;
    if (left > 2) group |= bytes[i + 2];
    text.push_back(kAlphabet[(group >> 18) & 63]);
    text.push_back(kAlphabet[(group >> 12) & 63]);
    // With 1 byte left, only two characters carry bits and two '=' follow; with 2 bytes left, one
    // '=' follows.
    text.push_back(left > 1 ? kAlphabet[(group >> 6) & 63] : '=');
    text.push_back(left > 2 ? kAlphabet[group & 63] : '=');
  }
  return text;
}

std::optional<std::vector<uint8_t>> DecodeBase64(std::string_view text) {
  constexpr std::size_t kLongest = 1 << 20;  // far more than any key or signature
  if (text.size() % 4 != 0 || text.size() > kLongest) return std::nullopt;
  std::size_t padding = 0;
  while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == '=') ++padding;
  std::vector<uint8_t> bytes;
  bytes.reserve(text.size() / 4 * 3);
  uint32_t group = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Padding characters count as zero bits, so the last group still shifts into place; e.g.
    // "TWE=" has a padding of 1, yields three bytes, and keeps two after the resize below.
    int bits = i < text.size() - padding ? SixBitsOf(text[i]) : 0;
    if (bits < 0) return std::nullopt;
    group = (group << 6) | static_cast<uint32_t>(bits);
    if (i % 4 == 3) {
      bytes.push_back(static_cast<uint8_t>(group >> 16));
      bytes.push_back(static_cast<uint8_t>(group >> 8));
      bytes.push_back(static_cast<uint8_t>(group));
      group = 0;
    }
  }
  bytes.resize(bytes.size() - padding);
  return bytes;
}

}  // namespace korvant
