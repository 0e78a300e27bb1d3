/*
 * Checks the SHA-256 functions against fixed digests of empty and short input. Also checks that a
 * Sha256Hasher fed uneven pieces gives the one-shot digest, and that it starts over after Finish.
 */
#include "integrity/sha256.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace korvant {
namespace {

// Reinterprets the string's bytes as unsigned bytes without copying, so the text must outlive the
// span.
std::span<const uint8_t> Bytes(std::string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

TEST(Sha256Test, KnownDigests) {
  EXPECT_EQ(HexText(Sha256Of(Bytes(""))), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(HexText(Sha256Of(Bytes("abc"))), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST(Sha256Test, PiecesGiveTheDigestOfTheWholeAndTheHasherStartsAgain) {
  std::string data(100000, '\0');
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 31 + i / 7);
  Sha256Hasher hasher;
  // 4097-byte pieces never line up with the 64-byte block, and the last piece is short: 100000 =
  // 24 × 4097 + 1672.
  for (std::size_t at = 0; at < data.size(); at += 4097) hasher.Update(Bytes(std::string_view(data).substr(at, 4097)));
  EXPECT_EQ(hasher.Finish(), Sha256Of(Bytes(data)));
  // If Finish did not reset the hasher, this digest would include the 100000 bytes before it.
  hasher.Update(Bytes("abc"));
  EXPECT_EQ(hasher.Finish(), Sha256Of(Bytes("abc")));
}

}  // namespace
}  // namespace korvant
