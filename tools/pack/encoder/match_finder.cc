#include "pack/encoder/match_finder.h"

#include <algorithm>
#include <cstring>

namespace korvant {
namespace {

constexpr std::size_t kPadding = 8;

// How many leading bytes two byte ranges share, up to `limit`; both may be read 7 bytes
// past the limit.
unsigned CommonLength(const uint8_t* a, const uint8_t* b, unsigned limit) {
  unsigned length = 0;
  while (length < limit) {
    uint64_t wa, wb;
    std::memcpy(&wa, a + length, 8);
    std::memcpy(&wb, b + length, 8);
    if (uint64_t diff = wa ^ wb) {
      length += static_cast<unsigned>(__builtin_ctzll(diff)) / 8;  // little-endian words
      break;
    }
    length += 8;
  }
  return std::min(length, limit);
}

}  // namespace

MatchFinder::MatchFinder(ByteSource& source, std::size_t size, unsigned max_chain, Index index)
    : source_(source),
      end_(kRingStart + size),
      index_(index),
      head_(std::size_t{1} << kHashBits, -1),
      max_chain_(max_chain) {
  if (index_ == Index::kHashChains) {
    previous_.assign(kRingSize, -1);
  } else {
    subtrees_.assign(2 * (kTreeMask + 1), -1);
  }
  // Whole for data that fits one read, else the kept window and one read more.
  std::size_t capacity = std::min(end_, kRingStart + kKeptBehind + kReadSize);
  buffer_.resize(capacity + kPadding);
  std::memset(buffer_.data(), ' ', kRingStart);
  filled_ = kRingStart;
  Refill(kRingStart);
  for (std::size_t at = 0; at < kRingStart; ++at) InsertIndex(at);
}

void MatchFinder::Refill(std::size_t index) {
  const std::size_t capacity = buffer_.size() - kPadding;
  if (filled_ - base_ == capacity) {
    // Keep what the searches and `at` may still look at; the older bytes make room.
    std::size_t keep_from = index > kKeptBehind ? index - kKeptBehind : 0;
    std::memmove(buffer_.data(), Bytes(keep_from), filled_ - keep_from);
    base_ = keep_from;
  }
  std::size_t wanted = std::min(capacity - (filled_ - base_), end_ - filled_);
  std::span<uint8_t> room(buffer_.data() + (filled_ - base_), wanted);
  std::size_t got = 0;
  while (got < wanted) {
    std::size_t n = source_.Read(room.subspan(got));
    if (n == 0) break;
    got += n;
  }
  if (got < wanted) {
    std::memset(room.data() + got, 0, wanted - got);
    source_short_ = true;
  }
  filled_ += wanted;
}

unsigned MatchFinder::HashAt(std::size_t index) const {
  const uint8_t* bytes = Bytes(index);
  uint32_t prefix = (uint32_t{bytes[0]} << 16) | (uint32_t{bytes[1]} << 8) | bytes[2];
  return (prefix * 2654435761u) >> (32 - kHashBits);
}

void MatchFinder::InsertIndex(std::size_t index) {
  if (index + kMinMatch > end_) return;
  if (index_ == Index::kBinaryTrees) {
    TreeInsert(index, [](const Match&) {});
    return;
  }
  unsigned hash = HashAt(index);
  previous_[index & kRingMask] = head_[hash];
  head_[hash] = static_cast<int32_t>(index);
}

void MatchFinder::Insert(std::size_t position) {
  Reach(position + kRingStart);
  InsertIndex(position + kRingStart);
}

void MatchFinder::Insert(std::size_t first, std::size_t end) {
  Reach(first + kRingStart);  // the bytes of every position of the range are there
  if (index_ == Index::kBinaryTrees) {
    for (std::size_t index = first + kRingStart; index < end + kRingStart; ++index) InsertIndex(index);
    return;
  }
  const std::size_t last = std::min(end + kRingStart, end_ - (kMinMatch - 1));
  for (std::size_t index = first + kRingStart; index < last; ++index) {
    unsigned hash = HashAt(index);
    previous_[index & kRingMask] = head_[hash];
    head_[hash] = static_cast<int32_t>(index);
  }
}

Match MatchFinder::Find(std::size_t position, unsigned longer_than) {
  Match best;
  Search(position, longer_than, [&](const Match& match) { best = match; });
  return best;
}

std::size_t MatchFinder::FindAll(std::size_t position, Match* matches) {
  std::size_t count = 0;
  auto add = [&](const Match& match) { matches[count++] = match; };
  std::size_t index = position + kRingStart;
  if (index_ == Index::kBinaryTrees) {
    Reach(index);
    if (index + kMinMatch <= end_) TreeInsert(index, add);
    return count;
  }
  Search(position, 0, add);
  Insert(position);
  return count;
}

template <typename OnLonger>
void MatchFinder::TreeInsert(std::size_t index, OnLonger on_longer) {
  const unsigned limit = static_cast<unsigned>(std::min<std::size_t>(kMaxMatch, end_ - index));
  const uint8_t* here = Bytes(index);
  unsigned hash = HashAt(index);
  int32_t candidate = head_[hash];
  head_[hash] = static_cast<int32_t>(index);
  // The new index becomes the root: the walk down splits the old tree into the part before
  // its bytes (hung on `before`) and the part after them (on `after`). Every candidate is
  // known to agree with it on the shorter of the two lengths at which the walk last went
  // each way.
  int32_t* before = &subtrees_[2 * (index & kTreeMask)];
  int32_t* after = before + 1;
  unsigned before_length = 0, after_length = 0;
  unsigned best_length = kMinMatch - 1;
  for (unsigned depth = max_chain_;; --depth) {
    if (candidate < 0 || index - static_cast<std::size_t>(candidate) > kRingSize || depth == 0) {
      *before = *after = -1;  // what lies deeper is out of the window or not looked at
      return;
    }
    int32_t* pair = &subtrees_[2 * (static_cast<std::size_t>(candidate) & kTreeMask)];
    const uint8_t* there = Bytes(static_cast<std::size_t>(candidate));
    unsigned length = std::min(before_length, after_length);
    if (there[length] == here[length]) {
      length += CommonLength(there + length, here + length, limit - length);
      if (length > best_length) {
        best_length = length;
        on_longer(Match{length, static_cast<unsigned>(index - static_cast<std::size_t>(candidate))});
      }
      if (length == limit) {
        // The same bytes as far as they count: the new index takes the candidate's place.
        *before = pair[0];
        *after = pair[1];
        return;
      }
    }
    if (there[length] < here[length]) {
      *before = candidate;
      before = pair + 1;
      before_length = length;
      candidate = *before;
    } else {
      *after = candidate;
      after = pair;
      after_length = length;
      candidate = *after;
    }
  }
}

template <typename OnLonger>
void MatchFinder::Search(std::size_t position, unsigned longer_than, OnLonger on_longer) {
  std::size_t index = position + kRingStart;
  if (index + kMinMatch > end_) return;
  Reach(index);
  unsigned limit = static_cast<unsigned>(std::min<std::size_t>(kMaxMatch, end_ - index));
  if (longer_than >= limit) return;
  // The window reaches 4096 bytes back; the starting spaces begin at index 0.
  int64_t oldest = static_cast<int64_t>(index) - kRingSize;
  const uint8_t* here = Bytes(index);
  unsigned best_length = std::max(kMinMatch - 1, longer_than);
  int32_t candidate = head_[HashAt(index)];
  for (unsigned chain = max_chain_; chain > 0 && candidate >= 0 && candidate >= oldest; --chain) {
    const uint8_t* there = Bytes(static_cast<std::size_t>(candidate));
    // Only a candidate that agrees one byte past the best so far can beat it.
    if (there[best_length] == here[best_length]) {
      unsigned length = CommonLength(there, here, limit);
      if (length > best_length) {
        best_length = length;
        on_longer(Match{length, static_cast<unsigned>(index - static_cast<std::size_t>(candidate))});
        if (length == limit) break;
      }
    }
    int32_t next = previous_[static_cast<std::size_t>(candidate) & kRingMask];
    // A slot reused by a newer position would lead forwards again.
    if (next >= candidate) break;
    candidate = next;
  }
}

}  // namespace korvant
