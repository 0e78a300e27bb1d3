#pragma once
// Finds earlier occurrences of the bytes at a position within the LZHUF window, through hash
// chains over three-byte prefixes. The data is seen as preceded by the 4036 spaces that fill
// the decoder's ring at the start, so a match may reach back into them.

#include <cstdint>
#include <span>
#include <vector>

#include "package/lzhuf_format.h"

namespace korvant {

struct Match {
  unsigned length = 0;    // 0 when there is none of kMinMatch bytes or more
  unsigned distance = 0;  // how far back the match begins: 1..4096
};

class MatchFinder {
 public:
  // `max_chain`: how many earlier positions one search looks at, at most.
  MatchFinder(std::span<const uint8_t> data, unsigned max_chain);

  // Positions count from the first byte of the data.
  std::size_t size() const { return end_ - kRingStart; }
  uint8_t at(std::size_t position) const { return buffer_[position + kRingStart]; }

  // The longest match for the bytes at `position` (the nearest of equally long ones), among
  // the positions inserted before it; at most kMaxMatch and never past the end. Only a match
  // longer than `longer_than` counts.
  Match Find(std::size_t position, unsigned longer_than = 0) const;
  // Every match worth weighing at `position`, into `matches`: the nearest candidate of at
  // least kMinMatch bytes, then each time a farther one is longer, the farther one. Lengths
  // and distances rise along the list. Returns how many there are.
  std::size_t FindAll(std::size_t position, Match* matches) const;
  // Makes `position` available to later searches. Positions are inserted in order.
  void Insert(std::size_t position);

 private:
  static constexpr unsigned kHashBits = 15;
  unsigned HashAt(std::size_t index) const;
  void InsertIndex(std::size_t index);
  // Walks the candidates from the nearest on and calls `on_longer` with each match longer
  // than all before it (and than `longer_than`).
  template <typename OnLonger>
  void Search(std::size_t position, unsigned longer_than, OnLonger on_longer) const;

  std::vector<uint8_t> buffer_;  // the starting spaces, the data, then 8 bytes of padding
  std::size_t end_;              // index just past the data
  std::vector<int32_t> head_;    // latest index of each hash, -1 for none
  std::vector<int32_t> previous_;  // the index before, with the same hash, by index mod 4096
  unsigned max_chain_;
};

}  // namespace korvant
