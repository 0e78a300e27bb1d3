#include "pack/encoder/optimal_parse.h"

#include <algorithm>
#include <array>
#include <climits>
#include <span>
#include <vector>

namespace korvant {
namespace {

// Positions parsed with one set of code lengths. Shorter stretches follow the adapting
// code more closely; the code lengths cost a pass over the tree each time.
constexpr std::size_t kStretch = 1024;
// How far past a stretch the paths are followed, so that a match across its end is weighed
// whole; the steps that begin there are parsed again with the next stretch.
constexpr std::size_t kLookAhead = 2 * kMaxMatch;

// The cheapest known way to reach a position: its cost in bits and the last step there, a
// literal (length 1, distance 0) or a match.
struct Arrival {
  uint32_t cost = UINT32_MAX;
  uint16_t length = 0;
  uint16_t distance = 0;
};

void Reach(Arrival& arrival, uint32_t cost, unsigned length, unsigned distance) {
  if (cost < arrival.cost) {
    arrival = {cost, static_cast<uint16_t>(length), static_cast<uint16_t>(distance)};
  }
}

// The matches found at the positions searched but not yet written, from `first` on. Every
// position is searched once, in order, as the finder wants.
class FoundMatches {
 public:
  explicit FoundMatches(MatchFinder& finder) : finder_(finder) { offsets_.push_back(0); }

  // Searches up to `position` (exclusive).
  void SearchUpTo(std::size_t position) {
    Match found[kMaxMatch];
    for (std::size_t at = first_ + offsets_.size() - 1; at < position; ++at) {
      std::size_t count = finder_.FindAll(at, found);
      matches_.insert(matches_.end(), found, found + count);
      offsets_.push_back(static_cast<uint32_t>(matches_.size()));
    }
  }

  std::span<const Match> At(std::size_t position) const {
    std::size_t k = position - first_;
    return {matches_.data() + offsets_[k], matches_.data() + offsets_[k + 1]};
  }

  // Forgets the positions before `position`.
  void DropBefore(std::size_t position) {
    std::size_t k = position - first_;
    uint32_t dropped = offsets_[k];
    matches_.erase(matches_.begin(), matches_.begin() + dropped);
    offsets_.erase(offsets_.begin(), offsets_.begin() + static_cast<std::ptrdiff_t>(k));
    for (uint32_t& offset : offsets_) offset -= dropped;
    first_ = position;
  }

 private:
  MatchFinder& finder_;
  std::size_t first_ = 0;
  std::vector<Match> matches_;
  std::vector<uint32_t> offsets_;  // where each position's matches begin, and one past
};

}  // namespace

void WriteOptimalParse(MatchFinder& finder, SymbolWriter& writer) {
  const std::size_t end = finder.size();
  FoundMatches found(finder);
  std::vector<Arrival> arrivals(kStretch + kLookAhead + 1);
  std::vector<Arrival> path;
  std::array<uint8_t, kSymbolCount> code_length;

  for (std::size_t start = 0; start < end;) {
    const std::size_t span = std::min(kStretch + kLookAhead, end - start);
    found.SearchUpTo(start + span);
    writer.CodeLengths(code_length);
    std::fill(arrivals.begin(), arrivals.begin() + static_cast<std::ptrdiff_t>(span) + 1, Arrival{});
    arrivals[0].cost = 0;

    for (std::size_t k = 0; k < span; ++k) {
      const std::size_t position = start + k;
      const uint32_t cost = arrivals[k].cost;  // every position is reached by literals
      Reach(arrivals[k + 1], cost + code_length[finder.at(position)], 1, 0);
      // A match stands for every shorter length too, at the same distance; each length
      // goes with the nearest (cheapest) distance that reaches it.
      const unsigned room = static_cast<unsigned>(std::min<std::size_t>(kMaxMatch, span - k));
      unsigned shortest = kMinMatch;
      for (const Match& match : found.At(position)) {
        const uint32_t base = cost + DistanceCost(match.distance);
        const unsigned longest = std::min(match.length, room);
        for (unsigned length = shortest; length <= longest; ++length) {
          Reach(arrivals[k + length], base + code_length[MatchSymbol(length)], length, match.distance);
        }
        shortest = match.length + 1;
      }
    }

    // The cheapest path to the end of the look-ahead; its steps that begin within the
    // stretch are written (all of them at the end of the data).
    path.clear();
    for (std::size_t k = span; k > 0; k -= arrivals[k].length) path.push_back(arrivals[k]);
    const std::size_t written_until = span == end - start ? end : start + kStretch;
    for (auto step = path.rbegin(); step != path.rend() && start < written_until; ++step) {
      if (step->distance == 0) {
        writer.Literal(finder.at(start));
      } else {
        writer.Copy({step->length, step->distance});
      }
      start += step->length;
    }
    found.DropBefore(start);
  }
}

}  // namespace korvant
