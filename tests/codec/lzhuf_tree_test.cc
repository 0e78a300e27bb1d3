#include "codec/lzhuf_tree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

namespace korvant {
namespace {

// Checks the sibling property and the links; returns a description of the first fault.
std::string TreeFault(const LzhufTree& tree) {
  const uint16_t* child = tree.children();
  const uint16_t* parent = tree.parents();
  for (unsigned n = 0; n + 1 < kNodeCount; ++n) {
    if (tree.count(n) > tree.count(n + 1)) return "counts out of order at " + std::to_string(n);
  }
  for (unsigned n = 0; n < kNodeCount; ++n) {
    unsigned c = child[n];
    if (c >= kNodeCount) {
      if (parent[c] != n) return "leaf link of node " + std::to_string(n);
      continue;
    }
    if (c % 2 != 0) return "first child at an odd index under " + std::to_string(n);
    if (parent[c] != n || parent[c + 1] != n) return "parent links under " + std::to_string(n);
    if (tree.count(n) != tree.count(c) + tree.count(c + 1)) return "count of " + std::to_string(n);
  }
  return "";
}

TEST(LzhufTreeTest, StartsBalancedWithTheInitialCounts) {
  LzhufTree tree;
  tree.Init();
  EXPECT_EQ(TreeFault(tree), "");
  // Pairs of nodes join upwards: node 314 + m holds the nodes 2m and 2m + 1.
  EXPECT_EQ(tree.count(313), 1);
  EXPECT_EQ(tree.count(314), 2);
  EXPECT_EQ(tree.count(549), 6);  // nodes 470 (2) and 471 (4)
  EXPECT_EQ(tree.count(kRoot), 314);
  EXPECT_EQ(tree.children()[kRoot], 624);
  EXPECT_EQ(tree.parents()[65 + kNodeCount], 65);
}

TEST(LzhufTreeTest, AGrowingLeafMovesPastItsEquals) {
  LzhufTree tree;
  tree.Init();
  tree.Update('A');  // count 2: swaps with the last leaf of count 1
  EXPECT_EQ(tree.parents()['A' + kNodeCount], 313);
  EXPECT_EQ(tree.parents()[313 + kNodeCount], 'A');
  tree.Update('A');  // count 3: swaps with the last internal node of count 2
  EXPECT_EQ(tree.parents()['A' + kNodeCount], 469);
  EXPECT_EQ(tree.parents()[310], 313);
  EXPECT_EQ(tree.count(kRoot), 316);
  EXPECT_EQ(TreeFault(tree), "");
}

TEST(LzhufTreeTest, RebuildsWhenTheRootCountReaches0x8000AndNotBefore) {
  LzhufTree tree;
  tree.Init();
  // One symbol raises the root count by one per update, from 314.
  for (int i = 0; i < 0x8000 - 314; ++i) tree.Update('x');
  EXPECT_EQ(tree.count(kRoot), 0x8000);
  EXPECT_EQ(TreeFault(tree), "");
  tree.Update('y');
  // 'x' counted 32455 times: halved upward to 16228; the other 313 leaves stay at 1; then
  // the update of 'y' adds one.
  EXPECT_EQ(tree.count(kRoot), 16228 + 313 + 1);
  EXPECT_EQ(TreeFault(tree), "");
}

TEST(LzhufTreeTest, KeepsItsOrderThroughManyRebuilds) {
  LzhufTree tree;
  tree.Init();
  std::mt19937 random(7);
  std::geometric_distribution<unsigned> skewed(0.05);
  for (int i = 0; i < 200000; ++i) tree.Update(skewed(random) % kSymbolCount);
  EXPECT_EQ(TreeFault(tree), "");
  EXPECT_LE(tree.count(kRoot), 0x8000);
}

TEST(LzhufTreeTest, UpdatingAlongTheWalkedPathEqualsUpdatingFromTheLeaf) {
  LzhufTree by_leaf, by_path;
  by_leaf.Init();
  by_path.Init();
  std::mt19937 random(11);
  std::geometric_distribution<unsigned> skewed(0.02);
  uint16_t path[kSymbolCount];
  // Through several rebuilds, with runs of equal counts and swaps at every level.
  for (int i = 0; i < 120000; ++i) {
    unsigned symbol = (i % 7 == 0 ? random() : skewed(random)) % kSymbolCount;
    unsigned depth = 0;
    for (unsigned node = by_path.parents()[symbol + kNodeCount]; node != kRoot; node = by_path.parents()[node]) {
      path[depth++] = static_cast<uint16_t>(node);
    }
    std::reverse(path, path + depth);
    by_leaf.Update(symbol);
    by_path.UpdateAlong(path, depth, symbol);
    if (i % 64 != 0) continue;  // a difference, once there, stays
    for (unsigned n = 0; n < kNodeCount; ++n) {
      ASSERT_EQ(by_path.count(n), by_leaf.count(n)) << "node " << n << " after " << i;
      ASSERT_EQ(by_path.children()[n], by_leaf.children()[n]) << "node " << n << " after " << i;
    }
  }
  EXPECT_EQ(TreeFault(by_path), "");
}

}  // namespace
}  // namespace korvant
