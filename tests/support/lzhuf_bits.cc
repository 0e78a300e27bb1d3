/*
 * Builds LZHUF bit strings by hand so that tests can feed exact streams to the decoder. StartCode
 * walks the starting tree from a position up to the root, and DistanceCode writes a distance's
 * prefix code followed by its low bits. Bytes packs either kind of string into bytes.
 */
#include "support/lzhuf_bits.h"

namespace korvant {

namespace {
constexpr unsigned kSymbols = 314, kTreeRoot = 626;
}

std::string StartCode(unsigned position) {
  std::string code;
  // Each step prepends the node's parity bit, so the code reads from root to leaf. For example,
  // 'A' (65) is odd and gives '1'; the next node is 314 + 32 = 346, which is even and gives '0';
  // and so on until 626.
  for (unsigned node = position; node != kTreeRoot; node = kSymbols + node / 2) {
    code.insert(code.begin(), node % 2 ? '1' : '0');
  }
  return code;
}

std::string DistanceCode(unsigned distance) {
  // The first of the eight-bit table indexes of each upper value, and the code length:
  // runs of 32, 16, 8, 4, 2 and 1 indexes.
  unsigned high = distance >> 6;
  unsigned first_index, length;
  if (high == 0) {
    first_index = 0, length = 3;
  } else if (high < 4) {
    first_index = 32 + (high - 1) * 16, length = 4;
  } else if (high < 12) {
    first_index = 80 + (high - 4) * 8, length = 5;
  } else if (high < 24) {
    first_index = 144 + (high - 12) * 4, length = 6;
  } else if (high < 48) {
    first_index = 192 + (high - 24) * 2, length = 7;
  } else {
    first_index = 240 + (high - 48), length = 8;
  }
  std::string code;
  // These are the top `length` bits of the eight-bit index. For distance 100: high is 1, the index
  // is 32, the length is 4, giving 0010, followed by the low six bits 100100.
  for (unsigned b = 0; b < length; ++b) code += (first_index >> (7 - b)) & 1 ? '1' : '0';
  for (int b = 5; b >= 0; --b) code += (distance >> b) & 1 ? '1' : '0';
  return code;
}

std::vector<uint8_t> Bytes(const std::string& bits, char pad) {
  std::string padded = bits;
  while (padded.size() % 8 != 0) padded += pad;
  std::vector<uint8_t> bytes;
  for (std::size_t i = 0; i < padded.size(); i += 8) {
    bytes.push_back(static_cast<uint8_t>(std::stoi(padded.substr(i, 8), nullptr, 2)));
  }
  return bytes;
}

std::string AaabBits() { return StartCode('A') + StartCode(313) + StartCode(469) + StartCode('B'); }

}  // namespace korvant
