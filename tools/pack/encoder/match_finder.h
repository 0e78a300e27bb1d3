#pragma once
// Finds earlier occurrences of the bytes at a position within the LZHUF window, through hash
// chains or binary trees over three-byte prefixes. The data is seen as preceded by the 4036 spaces that fill
// the decoder's ring at the start, so a match may reach back into them. It is read from its
// source as the searches advance and only a window's worth behind them is kept, so memory
// stays the same for any length of data.

#include <cstdint>
#include <span>
#include <vector>

#include "pack/encoder/byte_source.h"
#include "codec/lzhuf_format.h"

namespace korvant {

struct Match {
  unsigned length = 0;    // 0 when there is none of kMinMatch bytes or more
  unsigned distance = 0;  // how far back the match begins: 1..4096
};

class MatchFinder {
 public:
  enum class Index {
    // Every earlier position with the same prefix, the nearest first: cheap to keep, and a
    // search may stop at the first good match (Find).
    kHashChains,
    // The earlier positions with the same prefix sorted by the bytes that follow, kept
    // while searching: every length with its nearest distance in a few steps (FindAll).
    kBinaryTrees,
  };

  // The data is the `size` bytes of `source`. `max_chain`: how many earlier positions one
  // search looks at, at most.
  MatchFinder(ByteSource& source, std::size_t size, unsigned max_chain, Index index = Index::kHashChains);

  // Positions count from the first byte of the data.
  std::size_t size() const { return end_ - kRingStart; }
  // A byte at or after the last position searched or inserted, or up to kKeptBehind before it.
  uint8_t at(std::size_t position) const { return buffer_[position + kRingStart - base_]; }
  // Whether the source gave fewer bytes than `size` (the missing ones read as zeros).
  bool source_short() const { return source_short_; }

  // How far behind the latest search or insertion `at` still reaches.
  static constexpr std::size_t kKeptBehind = kRingSize + 2048;

  // The longest match for the bytes at `position` (the nearest of equally long ones), among
  // the positions inserted before it; at most kMaxMatch and never past the end. Only a match
  // longer than `longer_than` counts. Hash chains only.
  Match Find(std::size_t position, unsigned longer_than = 0);
  // Every match worth weighing at `position`, into `matches`, then inserts the position: the
  // nearest candidate of at least kMinMatch bytes, then each time a farther one is longer,
  // the farther one. Lengths and distances rise along the list. Returns how many there are.
  std::size_t FindAll(std::size_t position, Match* matches);
  // Makes `position` available to later searches. Every position is inserted once, in
  // order, by FindAll or Insert.
  void Insert(std::size_t position);
  // Inserts the positions from `first` up to `end` (exclusive), at most kMaxMatch of them.
  void Insert(std::size_t first, std::size_t end);

 private:
  static constexpr unsigned kHashBits = 15;
  // How much is read from the source at a time, at most.
  static constexpr std::size_t kReadSize = std::size_t{64} << 10;
  const uint8_t* Bytes(std::size_t index) const { return buffer_.data() + (index - base_); }
  // Makes sure that the bytes of a match at `index` are in the buffer.
  void Reach(std::size_t index) {
    if (index + kMaxMatch > filled_ && filled_ < end_) Refill(index);
  }
  void Refill(std::size_t index);
  unsigned HashAt(std::size_t index) const;
  void InsertIndex(std::size_t index);
  // Walks the candidates from the nearest on and calls `on_longer` with each match longer
  // than all before it (and than `longer_than`).
  template <typename OnLonger>
  void Search(std::size_t position, unsigned longer_than, OnLonger on_longer);
  // Inserts `index` into its tree; on the way down calls `on_longer` with each match longer
  // than all before it.
  template <typename OnLonger>
  void TreeInsert(std::size_t index, OnLonger on_longer);

  // Indices count the starting spaces, then the data. The buffer holds those from base_ to
  // filled_, then room for the comparison to read a word past the end.
  ByteSource& source_;
  std::vector<uint8_t> buffer_;
  std::size_t base_ = 0;
  std::size_t filled_ = 0;
  std::size_t end_;  // index just past the data
  bool source_short_ = false;
  Index index_;
  std::vector<int32_t> head_;      // latest index of each hash (the tree's root), -1 for none
  std::vector<int32_t> previous_;  // chains: the index before, with the same hash, by index mod 4096
  // Trees: the two subtrees of each index, by index mod 8192 (more than the window, so that
  // the slot of a new index never holds one that is still in reach), earlier bytes first.
  static constexpr std::size_t kTreeMask = 2 * kRingSize - 1;
  std::vector<int32_t> subtrees_;
  unsigned max_chain_;
};

}  // namespace korvant
