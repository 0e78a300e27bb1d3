#include "pack/encoder/lzhuf_encoder.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "pack/encoder/match_finder.h"
#include "pack/encoder/optimal_parse.h"
#include "pack/encoder/symbol_writer.h"

namespace korvant {
namespace {

// What literals and matches cost in the adaptive code as it stood a little while ago
// (looked up again every 4096 positions).
class Costs {
 public:
  Costs(const MatchFinder& finder, const SymbolWriter& writer) : finder_(finder), writer_(writer) {
    writer_.CodeLengths(code_length_);
  }

  void Refresh(std::size_t position) {
    if (position < looked_up_at_ + 4096) return;
    writer_.CodeLengths(code_length_);
    looked_up_at_ = position;
  }
  unsigned Literal(std::size_t position) const { return code_length_[finder_.at(position)]; }
  unsigned Copy(const Match& match) const {
    return code_length_[MatchSymbol(match.length)] + DistanceCost(match.distance);
  }
  // Whether the match at `position` codes shorter than its bytes as literals.
  bool Worth(std::size_t position, const Match& match) const {
    if (match.length < kMinMatch) return false;
    unsigned match_cost = Copy(match);
    unsigned literal_cost = 0;
    for (unsigned k = 0; k < match.length && literal_cost <= match_cost; ++k) literal_cost += Literal(position + k);
    return match_cost < literal_cost;
  }

 private:
  const MatchFinder& finder_;
  const SymbolWriter& writer_;
  std::array<uint8_t, kSymbolCount> code_length_;
  std::size_t looked_up_at_ = 0;
};

// Greedy or lazy matching: the longest match at each position, or with `lazy` a literal
// first when the next position has a match at least as long that codes its bytes and the
// literal cheaper per byte.
void WriteGreedyParse(MatchFinder& finder, SymbolWriter& writer, bool lazy) {
  const std::size_t end = finder.size();
  Costs costs(finder, writer);
  std::size_t position = 0;
  Match current = finder.Find(0);
  finder.Insert(0);
  while (position < end) {
    costs.Refresh(position);
    if (!costs.Worth(position, current)) {
      writer.Literal(finder.at(position));
      if (++position < end) {
        current = finder.Find(position);
        finder.Insert(position);
      }
      continue;
    }
    std::size_t inserted_up_to = position + 1;
    if (lazy && current.length < kMaxMatch && position + 1 < end) {
      Match next = finder.Find(position + 1, current.length - 1);
      finder.Insert(position + 1);
      ++inserted_up_to;
      if (costs.Worth(position + 1, next) &&
          (costs.Literal(position) + costs.Copy(next)) * current.length < costs.Copy(current) * (next.length + 1)) {
        writer.Literal(finder.at(position));
        ++position;
        current = next;
        continue;
      }
    }
    writer.Copy(current);
    finder.Insert(inserted_up_to, position + current.length);
    position += current.length;
    if (position < end) {
      current = finder.Find(position);
      finder.Insert(position);
    }
  }
}

}  // namespace

std::vector<uint8_t> LzhufEncode(std::span<const uint8_t> input, const EncoderOptions& options) {
  MemorySource source(input);
  bool source_short = false;
  return LzhufEncode(source, input.size(), options, source_short);
}

std::vector<uint8_t> LzhufEncode(ByteSource& source, std::size_t size, const EncoderOptions& options,
                                 bool& source_short, ByteSink* sink) {
  std::vector<uint8_t> out;
  if (size == 0) return out;
  out.reserve(sink ? std::min(size / 2, SymbolWriter::kSinkPiece) + 64 : size / 2 + 16);
  SymbolWriter writer(out, sink);
  const bool optimal = options.parse == EncoderOptions::Parse::kOptimal;
  MatchFinder finder(source, size, options.max_chain,
                     optimal ? MatchFinder::Index::kBinaryTrees : MatchFinder::Index::kHashChains);
  if (optimal) {
    WriteOptimalParse(finder, writer);
  } else {
    WriteGreedyParse(finder, writer, options.parse == EncoderOptions::Parse::kLazy);
  }
  writer.Finish();
  source_short = finder.source_short();
  return out;
}

}  // namespace korvant

