#include "codec/lzhuf_tree.h"

#include <bit>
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
  for (unsigned i = kNodeCount; i < kCountSlots; ++i) freq_[i] = 0xFFFF;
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
      unsigned moved_to = ExchangeWithLastOfRun(node, k);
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

void LzhufTree::FinishCountedPath(const uint16_t* path, unsigned depth) {
  for (unsigned i = depth; i-- > 0;) {
    unsigned node = path[i];
    unsigned k = freq_[node];
    if (k <= freq_[node + 1]) continue;
    // A swap changes only counts below every node above on the path, so their order
    // holds as it was found, as long as the climb stays on the path.
    unsigned parent = parent_[ExchangeWithLastOfRun(node, k)];
    if (i == 0 ? parent != kRoot : parent != path[i - 1]) {
      for (unsigned j = 0; j < i; ++j) --freq_[path[j]];
      Climb(parent);
      return;
    }
  }
  ++freq_[kRoot];
}

void LzhufTree::Climb(unsigned node) {
  do {
    unsigned k = ++freq_[node];
    if (k > freq_[node + 1]) node = ExchangeWithLastOfRun(node, k);
    node = parent_[node];
  } while (node != 0);
}

unsigned LzhufTree::LastOfRun(unsigned first, unsigned count) const {
  // The run of equal counts starting at `first` ends before the sentinel at the latest;
  // compare four counts at a time.
  const uint64_t pattern = count * 0x0001000100010001u;
  for (unsigned at = first;; at += 4) {
    uint64_t four;
    std::memcpy(&four, &freq_[at], sizeof four);
    if (uint64_t differ = four ^ pattern) {
      unsigned lanes = std::endian::native == std::endian::little ? std::countr_zero(differ) / 16
                                                                   : std::countl_zero(differ) / 16;
      return at + lanes - 1;
    }
  }
}

void LzhufTree::Rebuild() {
  // The leaves in their order, counts halved (odd counts upward), which keeps the order.
  uint16_t leaf_count[kSymbolCount], leaf_link[kSymbolCount];
  for (unsigned i = 0, leaf = 0; i < kNodeCount; ++i) {
    if (child_[i] >= kNodeCount) {
      leaf_count[leaf] = static_cast<uint16_t>((freq_[i] + 1u) / 2u);
      leaf_link[leaf++] = child_[i];
    }
  }
  // Join the two smallest nodes, again and again: the joined nodes come out with counts
  // that never fall, so the new order is a merge of the leaves with the joined nodes, a
  // joined node after the leaves of its count. Node 2j and 2j + 1 make joined node j.
  uint16_t joined_count[kSymbolCount - 1], joined_child[kSymbolCount - 1];
  unsigned leaf = 0, joined_placed = 0, joined_made = 0;
  for (unsigned node = 0; node < kNodeCount; ++node) {
    if (leaf < kSymbolCount && (joined_placed == joined_made || leaf_count[leaf] <= joined_count[joined_placed])) {
      freq_[node] = leaf_count[leaf];
      child_[node] = leaf_link[leaf++];
    } else {
      freq_[node] = joined_count[joined_placed];
      child_[node] = joined_child[joined_placed++];
    }
    if (node % 2 == 1) {
      joined_count[joined_made] = static_cast<uint16_t>(freq_[node - 1] + freq_[node]);
      joined_child[joined_made++] = static_cast<uint16_t>(node - 1);
    }
  }
  for (unsigned i = 0; i < kNodeCount; ++i) {
    unsigned k = child_[i];
    parent_[k] = static_cast<uint16_t>(i);
    if (k < kNodeCount) parent_[k + 1] = static_cast<uint16_t>(i);
  }
}

}  // namespace korvant
