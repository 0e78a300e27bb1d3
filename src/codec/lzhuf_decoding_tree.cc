#include "codec/lzhuf_decoding_tree.h"

#include <bit>
#include <utility>

namespace korvant {

void LzhufDecodingTree::Init() {
  LzhufTree::Init();
  freq_[kScratchNode] = 0;
  RefreshSteps();
}

unsigned LzhufDecodingTree::DecodeAndRebuild(uint64_t bits, unsigned& length) {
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

void LzhufDecodingTree::FinishWalk(const uint16_t* path, uint32_t ties) {
  // Moves the nodes up from the deepest. A move changes only counts below every node above
  // on the path, so the ties found there hold as they were, as long as the climb stays on
  // the path.
  do {
    unsigned depth = static_cast<unsigned>(std::bit_width(ties));
    ties ^= 1u << (depth - 1);
    unsigned node = path[depth];
    unsigned parent = parent_[SwapUp(node, freq_[node])];
    if (parent != path[depth - 1]) ties &= (1u << Rejoin(path, depth - 1, parent)) - 1;
  } while (ties != 0);
}

unsigned LzhufDecodingTree::Rejoin(const uint16_t* path, unsigned depth, unsigned node) {
  // A node's count exceeds every count below it, so of the two nodes the one with the
  // smaller count (before this symbol) cannot be above the other and thus lies below the
  // meeting point. Equal counts take back the path's count first: the climb's moves
  // search runs of counts, and must find every count below its own as it was.
  while (node != path[depth]) {
    if (freq_[node] < freq_[path[depth]] - 1) {
      unsigned k = ++freq_[node];
      if (k > freq_[node + 1]) node = SwapUp(node, k);
      node = parent_[node];
    } else {
      --freq_[path[depth--]];
    }
  }
  return depth;
}

unsigned LzhufDecodingTree::SwapUp(unsigned node, unsigned k) {
  unsigned l = ExchangeWithLastOfRun(node, k);
  std::swap(step_[2 * node], step_[2 * l]);
  std::swap(step_[2 * node + 1], step_[2 * l + 1]);
  uint32_t& to_node = step_[2 * parent_[node] + (node & 1)];
  uint32_t& to_l = step_[2 * parent_[l] + (l & 1)];
  uint32_t links = (to_node ^ to_l) & 0xFFFF;
  to_node ^= links;
  to_l ^= links;
  return l;
}

void LzhufDecodingTree::RefreshSteps() {
  for (unsigned node = 0; node < kNodeCount; ++node) RefreshSteps(node);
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
