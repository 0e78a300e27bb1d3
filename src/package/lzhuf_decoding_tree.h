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

#include "package/lzhuf_format.h"
#include "package/lzhuf_tree.h"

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
  void FinishWalk(const uint16_t* path, uint32_t ties);
  void Climb(unsigned node);
  unsigned SwapUp(unsigned node, unsigned k);
  void RefreshSteps();
  void RefreshSteps(unsigned node);

  uint32_t step_[2 * kNodeCount];  // indexed by 2 * node + the two bits after it
};

}  // namespace korvant
