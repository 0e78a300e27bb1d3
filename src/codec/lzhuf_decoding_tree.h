#pragma once
// The decoder's side of the adaptive code: the tree with a table that walks its codes two
// bits per step, and the count update folded into the walk.
//
// For every node the table holds, for each value of the two code bits after the node's
// own, where they lead: the child link two levels down (or the leaf reached after one), and
// the node passed on the way. A walk of depth d thus takes about d/2 dependent loads. The
// steps of a node depend on its child link only, so when a swap exchanges the child links
// of two nodes, their steps change places too, and one step of each parent (the one that
// leads through the node) takes the node's new child link.

#include <cstdint>

#include "codec/lzhuf_format.h"
#include "codec/lzhuf_tree.h"

namespace korvant {

class LzhufDecodingTree : private LzhufTree {
 public:
  void Init();
  // Decodes the symbol whose code starts at bit 63 of `bits` and counts it. A code takes at
  // most 21 bits (the counts up a path grow at least like the Fibonacci numbers, and a leaf
  // 22 levels deep would need a root count of F(24) = 46368), so 40 valid bits are always
  // enough. Sets `length` to the number of bits used.
  unsigned DecodeSymbol(uint64_t bits, unsigned& length);

  using LzhufTree::children;
  using LzhufTree::count;
  using LzhufTree::parents;

 private:
  // A step: the child link reached in bits 0..15, with kShortStep set when the leaf came
  // after the first of the two bits; the node of the second bit in bits 16..31.
  static constexpr uint32_t kShortStep = 0x8000;
  // A count slot past the tree for the second node of a short step: it is cleared after
  // every walk, and the slot after it holds 0xFFFF, so it never asks for a swap.
  static constexpr unsigned kScratchNode = kNodeCount + 1;
  // The root and a walk below it: 11 steps of two nodes at most.
  static constexpr unsigned kMaxPath = 24;

  static constexpr uint32_t Step(unsigned link, unsigned second) { return link | (second << 16); }
  unsigned DecodeAndRebuild(uint64_t bits, unsigned& length);
  // Finishes the update of a walk that has counted its path and found `ties` on it.
  void FinishWalk(const uint16_t* path, uint32_t ties);
  // Where a move has taken the node that holds the symbol below another parent: counts
  // the nodes above it, from `node`, up to where they meet the walked path, and takes
  // back the counts of the path below that point, `path[depth]` and up; returns the
  // meeting point's index on the path.
  unsigned Rejoin(const uint16_t* path, unsigned depth, unsigned node);
  // ExchangeWithLastOfRun, and the steps with it.
  unsigned SwapUp(unsigned node, unsigned k);
  void RefreshSteps();
  void RefreshSteps(unsigned node);

  uint32_t step_[2 * kNodeCount];  // indexed by 2 * node + the two bits after it
};

// The walk is the decoder's innermost loop; the rest of the update, which most symbols do
// not need, stays out of line.
inline unsigned LzhufDecodingTree::DecodeSymbol(uint64_t bits, unsigned& length) {
  if (freq_[kRoot] == kMaxRootCount) return DecodeAndRebuild(bits, length);
  // The root is counted first, as every node on the path; the sentinel above it keeps it
  // in its place.
  ++freq_[kRoot];
  // Count every node passed on the way down, noting the nodes whose old count equals the
  // next node's: those must move up. Counting on the way down equals counting from the leaf
  // up as long as nothing moves, because the next node is never one below.
  uint16_t path[kMaxPath];  // the root, then the nodes at depth 1, 2, ..., all counted
  path[0] = static_cast<uint16_t>(kRoot);
  uint32_t ties = 0;  // bit d: the node at depth d + 1
  unsigned link = child_[kRoot];
  unsigned depth = 0;
  do {
    unsigned two_bits = static_cast<unsigned>((bits << depth) >> 62);
    uint32_t step = step_[2 * link + two_bits];
    unsigned first = link + (two_bits >> 1);
    unsigned second = step >> 16;
    path[depth + 1] = static_cast<uint16_t>(first);
    path[depth + 2] = static_cast<uint16_t>(second);
    ties |= static_cast<uint32_t>(freq_[first] == freq_[first + 1]) << depth;
    ++freq_[first];
    ties |= static_cast<uint32_t>(freq_[second] == freq_[second + 1]) << (depth + 1);
    ++freq_[second];
    depth += 2;
    link = step & 0xFFFF;
  } while (link < kNodeCount);
  freq_[kScratchNode] = 0;
  unsigned short_step = (link & kShortStep) != 0;
  length = depth - short_step;
  unsigned symbol = (link & ~kShortStep) - kNodeCount;
  if (ties != 0) FinishWalk(path, ties);
  return symbol;
}

}  // namespace korvant
