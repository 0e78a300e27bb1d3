#include "codec/lzhuf_decoding_tree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "codec/lzhuf_tree.h"

namespace korvant {
namespace {

// The code of `symbol` in `tree`, left-aligned in 64 bits, and its length.
uint64_t CodeOf(const LzhufTree& tree, unsigned symbol, unsigned& length) {
  uint64_t code = 0;
  length = 0;
  for (unsigned node = tree.parents()[symbol + kNodeCount]; node != kRoot; node = tree.parents()[node]) {
    code |= uint64_t{node & 1u} << length++;
  }
  return code << (64 - length);
}

// Every symbol in turn keeps the counts equal in long runs, so that nodes move far, below
// other parents; symbols counted like the Fibonacci numbers make deep trees (through three
// rebuilds); skewed and uniform symbols after them make swaps at every level.
std::vector<unsigned> SymbolRun() {
  std::vector<unsigned> symbols;
  for (int round = 0; round < 6; ++round) {
    for (unsigned k = 0; k < kSymbolCount; ++k) symbols.push_back(round % 2 == 0 ? k : kSymbolCount - 1 - k);
  }
  for (int round = 0; round < 3; ++round) {
    unsigned a = 1, b = 1;
    for (unsigned symbol = 100; symbol < 121; ++symbol) {
      for (unsigned k = 0; k < a; ++k) symbols.push_back(symbol);
      unsigned next = a + b;
      a = b;
      b = next;
    }
  }
  std::mt19937 random(3);
  std::geometric_distribution<unsigned> skewed(0.03);
  for (int i = 0; i < 60000; ++i) symbols.push_back((i % 5 == 0 ? random() : skewed(random)) % kSymbolCount);
  return symbols;
}

TEST(LzhufDecodingTreeTest, DecodesAndCountsAsAWalkBitByBit) {
  LzhufTree plain;
  LzhufDecodingTree walked;
  plain.Init();
  walked.Init();
  std::mt19937_64 filler(9);
  unsigned deepest = 0;
  std::vector<unsigned> symbols = SymbolRun();
  for (std::size_t i = 0; i < symbols.size(); ++i) {
    unsigned length = 0;
    uint64_t code = CodeOf(plain, symbols[i], length);
    // The bits after the code belong to what follows; they must not matter.
    uint64_t bits = code | (filler() >> length);
    unsigned decoded_length = 0;
    ASSERT_EQ(walked.DecodeSymbol(bits, decoded_length), symbols[i]) << "symbol " << i;
    ASSERT_EQ(decoded_length, length) << "symbol " << i;
    deepest = std::max(deepest, length);
    plain.Update(symbols[i]);
    if (i % 61 != 0 && i + 1 != symbols.size()) continue;  // a difference, once there, stays
    for (unsigned n = 0; n < kNodeCount; ++n) {
      ASSERT_EQ(walked.count(n), plain.count(n)) << "node " << n << " after " << i;
      ASSERT_EQ(walked.children()[n], plain.children()[n]) << "node " << n << " after " << i;
    }
  }
  // Counts of at least 1 below a root count of 0x8000 allow codes of 21 bits at most (the
  // counts up a path grow at least like the Fibonacci numbers); 314 leaves allow fewer.
  EXPECT_GE(deepest, 15u);
  EXPECT_LE(deepest, 21u);
}

}  // namespace
}  // namespace korvant
