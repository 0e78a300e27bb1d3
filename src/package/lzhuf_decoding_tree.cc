#include "package/lzhuf_decoding_tree.h"

namespace korvant {

void LzhufDecodingTree::Init() {
  LzhufTree::Init();
  freq_[kScratchNode] = 0;
  RefreshSteps();
}

unsigned LzhufDecodingTree::DecodeSymbol(uint64_t bits, unsigned& length) {
  if (freq_[kRoot] == kMaxRootCount) {
    // The update rebuilds the tree first: walk it bit by bit, count afterwards.
    unsigned link = child_[kRoot];
    unsigned depth = 0;
    for (; link < kNodeCount; ++depth) link = child_[link + static_cast<unsigned>((bits << depth) >> 63)];
    length = depth;
    unsigned symbol = link - kNodeCount;
    Update(symbol);
    RefreshSteps();
    return symbol;
  }
  // Count every node passed on the way down, noting whether some node's old count equals
  // the next node's: then the update must swap. Counting on the way down equals counting
  // from the leaf up as long as nothing swaps, because the next node is never one below.
  uint16_t path[kMaxPath];
  unsigned link = child_[kRoot];
  unsigned depth = 0;
  unsigned must_swap = 0;
  do {
    unsigned two_bits = static_cast<unsigned>((bits << depth) >> 62);
    uint32_t step = step_[2 * link + two_bits];
    unsigned first = link + (two_bits >> 1);
    unsigned second = step >> 16;
    path[depth] = static_cast<uint16_t>(first);
    path[depth + 1] = static_cast<uint16_t>(second);
    must_swap |= freq_[first] == freq_[first + 1];
    ++freq_[first];
    must_swap |= freq_[second] == freq_[second + 1];
    ++freq_[second];
    depth += 2;
    link = step & 0xFFFF;
  } while (link < kNodeCount);
  freq_[kScratchNode] = 0;
  unsigned short_step = (link & kShortStep) != 0;
  length = depth - short_step;
  unsigned symbol = (link & ~kShortStep) - kNodeCount;
  if (must_swap == 0) {
    ++freq_[kRoot];
    return symbol;
  }
  FinishCountedPath(path, length);
  return symbol;
}

void LzhufDecodingTree::Swapped(unsigned a, unsigned b) {
  RefreshAround(a);
  RefreshAround(b);
}

void LzhufDecodingTree::RefreshSteps() {
  for (unsigned node = 0; node < kRoot; ++node) RefreshSteps(node);
}

void LzhufDecodingTree::RefreshAround(unsigned node) {
  // The node's own steps read its child link one level down; one step of its parent's reads
  // it two levels down (the root's steps are never walked: a walk starts below it).
  RefreshSteps(node);
  step_[2 * parent_[node] + (node & 1)] = Step(child_[node], node);
}

void LzhufDecodingTree::RefreshSteps(unsigned node) {
  unsigned below = child_[node];
  bool leaf = below >= kNodeCount;
  unsigned pair = leaf ? 0 : below;  // a place to read harmlessly under a leaf
  uint32_t leaf_step = Step(below | kShortStep, kScratchNode);
  step_[2 * node] = leaf ? leaf_step : Step(child_[pair], pair);
  step_[2 * node + 1] = leaf ? leaf_step : Step(child_[pair + 1], pair + 1);
}

}  // namespace korvant
