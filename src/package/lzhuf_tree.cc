#include "package/lzhuf_tree.h"

#include <cstring>

namespace korvant {

void LzhufTree::Init() {
  for (unsigned s = 0; s < kSymbolCount; ++s) {
    freq_[s] = 1;
    child_[s] = static_cast<uint16_t>(s + kNodeCount);
    parent_[s + kNodeCount] = static_cast<uint16_t>(s);
  }
  for (unsigned i = 0, j = kSymbolCount; j < kNodeCount; i += 2, ++j) {
    freq_[j] = static_cast<uint16_t>(freq_[i] + freq_[i + 1]);
    child_[j] = static_cast<uint16_t>(i);
    parent_[i] = parent_[i + 1] = static_cast<uint16_t>(j);
  }
  freq_[kNodeCount] = 0xFFFF;
  parent_[kRoot] = 0;
}

void LzhufTree::Update(unsigned symbol) {
  if (freq_[kRoot] == kMaxRootCount) Rebuild();
  Climb(parent_[symbol + kNodeCount]);
}

void LzhufTree::UpdateAlong(const uint16_t* path, unsigned depth, unsigned symbol) {
  if (freq_[kRoot] == kMaxRootCount) {
    Update(symbol);  // the rebuild moves every node
    return;
  }
  for (unsigned i = depth; i-- > 0;) {
    unsigned node = path[i];
    unsigned k = ++freq_[node];
    if (k > freq_[node + 1]) {
      unsigned moved_to = SwapUp(node, k);
      // A swap within the same parent keeps the climb on the path.
      unsigned parent = parent_[moved_to];
      if (i == 0 ? parent != kRoot : parent != path[i - 1]) {
        Climb(parent);
        return;
      }
    }
  }
  ++freq_[kRoot];  // the sentinel above it keeps the root in its place
}

void LzhufTree::Climb(unsigned node) {
  do {
    unsigned k = ++freq_[node];
    if (k > freq_[node + 1]) node = SwapUp(node, k);
    node = parent_[node];
  } while (node != 0);
}

unsigned LzhufTree::SwapUp(unsigned node, unsigned k) {
  // Swap the node, whose count has just grown to k, with the last one of the run of its
  // old count; that node's place is where the grown node now belongs.
  unsigned l = node + 1;
  while (k > freq_[l + 1]) ++l;
  freq_[node] = freq_[l];
  freq_[l] = static_cast<uint16_t>(k);

  unsigned i = child_[node];
  parent_[i] = static_cast<uint16_t>(l);
  if (i < kNodeCount) parent_[i + 1] = static_cast<uint16_t>(l);
  unsigned j = child_[l];
  child_[l] = static_cast<uint16_t>(i);
  parent_[j] = static_cast<uint16_t>(node);
  if (j < kNodeCount) parent_[j + 1] = static_cast<uint16_t>(node);
  child_[node] = static_cast<uint16_t>(j);
  return l;
}

void LzhufTree::Rebuild() {
  // Gather the leaves at the front, halving their counts (odd counts upward).
  unsigned j = 0;
  for (unsigned i = 0; i < kNodeCount; ++i) {
    if (child_[i] >= kNodeCount) {
      freq_[j] = static_cast<uint16_t>((freq_[i] + 1u) / 2u);
      child_[j] = child_[i];
      ++j;
    }
  }
  // Join the two smallest unjoined nodes, inserting the new node where its count belongs.
  for (unsigned i = 0, j = kSymbolCount; j < kNodeCount; i += 2, ++j) {
    unsigned f = freq_[i] + freq_[i + 1];
    unsigned k = j - 1;
    while (f < freq_[k]) --k;
    ++k;
    std::memmove(&freq_[k + 1], &freq_[k], (j - k) * sizeof freq_[0]);
    std::memmove(&child_[k + 1], &child_[k], (j - k) * sizeof child_[0]);
    freq_[k] = static_cast<uint16_t>(f);
    child_[k] = static_cast<uint16_t>(i);
  }
  for (unsigned i = 0; i < kNodeCount; ++i) {
    unsigned k = child_[i];
    parent_[k] = static_cast<uint16_t>(i);
    if (k < kNodeCount) parent_[k + 1] = static_cast<uint16_t>(i);
  }
}

}  // namespace korvant
