#include "pack/encoder/encoding_tree.h"

#include <gtest/gtest.h>

#include <random>

namespace korvant {
namespace {

// The code of a symbol read from a tree by walking from its leaf up.
EncodingTree::Code CodeIn(const LzhufTree& tree, unsigned symbol) {
  EncodingTree::Code code{0, 0};
  for (unsigned node = tree.parents()[symbol + kNodeCount]; node != kRoot; node = tree.parents()[node]) {
    code.bits |= uint32_t{node & 1u} << code.length++;
  }
  return code;
}

TEST(EncodingTreeTest, CodesAndUpdatesAsTheSharedTree) {
  LzhufTree reference;
  EncodingTree tree;
  reference.Init();
  tree.Init();
  std::mt19937 random(5);
  std::geometric_distribution<unsigned> skewed(0.03);
  // Through several rebuilds, with runs of equal counts and swaps at every level.
  for (int i = 0; i < 150000; ++i) {
    unsigned symbol = (i % 5 == 0 ? random() : skewed(random)) % kSymbolCount;
    EncodingTree::Code expected = CodeIn(reference, symbol);
    EncodingTree::Code code = tree.Encode(symbol);
    reference.Update(symbol);
    ASSERT_EQ(code.length, expected.length) << "symbol " << i;
    ASSERT_EQ(code.bits, expected.bits) << "symbol " << i;
    if (i % 64 != 0) continue;  // a difference in the tree, once there, stays
    for (unsigned n = 0; n < kNodeCount; ++n) {
      ASSERT_EQ(tree.count(n), reference.count(n)) << "node " << n << " after " << i;
      ASSERT_EQ(tree.children()[n], reference.children()[n]) << "node " << n << " after " << i;
    }
  }
}

}  // namespace
}  // namespace korvant
