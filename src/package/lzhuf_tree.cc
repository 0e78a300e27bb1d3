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
  unsigned node = parent_[symbol + kNodeCount];
  do {
    unsigned k = ++freq_[node];
    if (k > freq_[node + 1]) {
      // Swap the node with the last one of the run it has outgrown.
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
      node = l;
    }
    node = parent_[node];
  } while (node != 0);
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
