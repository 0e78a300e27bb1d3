#pragma once
// The adaptive Huffman code of the LZHUF symbols. The nodes are kept in one array ordered by
// count (the sibling property), so that moving a node up when its count grows is a swap of
// two entries; the two children of an internal node sit at consecutive indices, the first
// of them at an even one. Decoder and encoder update the same tree after every symbol.

#include <cstdint>

#include "codec/lzhuf_format.h"

namespace korvant {

class LzhufTree {
 public:
  // Every symbol with count 1, in a balanced tree.
  void Init();
  // Counts one more occurrence of `symbol` and restores the order; when the root count has
  // reached 0x8000, the counts are halved and the tree rebuilt first.
  void Update(unsigned symbol);
  // The same as Update for the symbol whose leaf a walk from the root has just reached:
  // `path` holds the `depth` nodes it went through below the root, the leaf's node last.
  // Most updates swap nothing, and then climb the path without following parent links.
  void UpdateAlong(const uint16_t* path, unsigned depth, unsigned symbol);

  // A child link of kNodeCount or more is the leaf of symbol (link - kNodeCount).
  const uint16_t* children() const { return child_; }
  // Entries 0..626 give the parent of each node, entries 627 + s the node holding symbol s.
  const uint16_t* parents() const { return parent_; }
  uint16_t count(unsigned node) const { return freq_[node]; }

 protected:
  // Finishes the update of a walk that has counted every node on its path already (and
  // not the root): swaps where the order asks for it, from the leaf up, and counts the
  // root. Where a swap takes the climb off the path, the counts above are taken back.
  void FinishCountedPath(const uint16_t* path, unsigned depth);

  // Moves `node`, whose count has just grown to k, past the nodes of its old count: it
  // changes places (count, child link and the parent links below) with the last of them,
  // whose index it returns.
  unsigned ExchangeWithLastOfRun(unsigned node, unsigned k) {
    unsigned l = LastOfRun(node + 1, k - 1);
    freq_[node] = freq_[l];
    freq_[l] = static_cast<uint16_t>(k);
    unsigned i = child_[node];
    unsigned j = child_[l];
    child_[l] = static_cast<uint16_t>(i);
    child_[node] = static_cast<uint16_t>(j);
    // A pair of nodes has two parent links, a leaf one (written twice, without a branch).
    parent_[i] = parent_[i + (i < kNodeCount)] = static_cast<uint16_t>(l);
    parent_[j] = parent_[j + (j < kNodeCount)] = static_cast<uint16_t>(node);
    return l;
  }

  // Past the last node: a sentinel above every count, then slots a walk may count in
  // freely, and padding for reading counts four at a time.
  static constexpr unsigned kCountSlots = kNodeCount + 4;
  uint16_t freq_[kCountSlots];
  uint16_t child_[kNodeCount];
  uint16_t parent_[kNodeCount + kSymbolCount];

 private:
  void Rebuild();
  void Climb(unsigned node);
  unsigned LastOfRun(unsigned first, unsigned count) const;
};

}  // namespace korvant
