#include "pack/encoder/encoding_tree.h"

namespace korvant {

EncodingTree::Code EncodingTree::Encode(unsigned symbol) {
  // One walk from the leaf up reads the code (a node's bit is whether it is the second
  // child, at an odd index) and counts every node on the way, noting whether some node's
  // old count equals the next node's: then the update must swap. Counting from the leaf up
  // in one go equals the update as long as nothing swaps, as the next node is never one
  // already passed. The path is laid down from its end, as FinishCountedPath wants it from
  // the root down.
  const bool rebuild = freq_[kRoot] == kMaxRootCount;
  uint16_t* path = path_ + kSymbolCount;
  uint32_t bits = 0;
  unsigned length = 0;
  unsigned must_swap = 0;
  for (unsigned node = parent_[symbol + kNodeCount]; node != kRoot; node = parent_[node]) {
    bits |= uint32_t{node & 1u} << length++;
    *--path = static_cast<uint16_t>(node);
    must_swap |= freq_[node] == freq_[node + 1];
    ++freq_[node];
  }
  if (rebuild) {
    // The rebuild halves the old counts first and moves every node.
    for (unsigned i = 0; i < length; ++i) --freq_[path[i]];
    Update(symbol);
  } else if (must_swap == 0) {
    ++freq_[kRoot];  // the sentinel above it keeps the root in its place
  } else {
    FinishCountedPath(path, length);
  }
  return {bits, length};
}

}  // namespace korvant
