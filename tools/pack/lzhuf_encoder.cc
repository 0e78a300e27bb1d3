#include "pack/lzhuf_encoder.h"

#include <array>

#include "pack/bit_writer.h"
#include "pack/match_finder.h"
#include "package/lzhuf_format.h"
#include "package/lzhuf_tree.h"

namespace korvant {
namespace {

struct PrefixCode {
  uint8_t code = 0, length = 0;
};

// The prefix code of each upper six bits of a distance: the leading bits shared by the
// first eight bits of all its decoding table entries.
constexpr std::array<PrefixCode, 64> MakeDistancePrefixCodes() {
  std::array<PrefixCode, 64> codes{};
  for (unsigned index = 256; index-- > 0;) {
    unsigned length = kDistanceCodeLength[index];
    codes[kDistanceHigh[index]] = {static_cast<uint8_t>(index >> (8 - length)),
                                   static_cast<uint8_t>(length)};
  }
  return codes;
}
constexpr std::array<PrefixCode, 64> kDistancePrefix = MakeDistancePrefixCodes();

// Writes symbols in the adaptive code, updating the tree as the decoder will.
class SymbolWriter {
 public:
  explicit SymbolWriter(std::vector<uint8_t>& out) : bits_(out) { tree_.Init(); }

  void Literal(uint8_t byte) { Symbol(byte); }

  void Copy(const Match& match) {
    Symbol(MatchSymbol(match.length));
    unsigned distance = match.distance - 1;  // the decoder counts from the byte before
    const PrefixCode& prefix = kDistancePrefix[distance >> 6];
    bits_.Put((uint32_t{prefix.code} << 6) | (distance & 0x3F), prefix.length + 6u);
  }

  void Finish() { bits_.Finish(); }

 private:
  void Symbol(unsigned symbol) {
    // Walk from the leaf up; a node's bit is whether it is the second child (odd index).
    const uint16_t* parent = tree_.parents();
    uint32_t code = 0;
    unsigned length = 0;
    for (unsigned node = parent[symbol + kNodeCount]; node != kRoot; node = parent[node]) {
      code |= uint32_t{node & 1u} << length;
      ++length;
    }
    bits_.Put(code, length);
    tree_.Update(symbol);
  }

  LzhufTree tree_;
  BitWriter bits_;
};

}  // namespace

std::vector<uint8_t> LzhufEncode(std::span<const uint8_t> input, const EncoderOptions& options) {
  std::vector<uint8_t> out;
  if (input.empty()) return out;
  out.reserve(input.size() / 2 + 16);
  SymbolWriter writer(out);
  MatchFinder finder(input, options.max_chain);
  const std::size_t end = input.size();
  const bool lazy = options.parse == EncoderOptions::Parse::kLazy;

  std::size_t position = 0;
  Match current = finder.Find(0);
  finder.Insert(0);
  while (position < end) {
    if (current.length < kMinMatch) {
      writer.Literal(finder.at(position));
      if (++position < end) {
        current = finder.Find(position);
        finder.Insert(position);
      }
      continue;
    }
    std::size_t inserted_up_to = position + 1;
    if (lazy && current.length < kMaxMatch && position + 1 < end) {
      Match next = finder.Find(position + 1, current.length);
      finder.Insert(position + 1);
      ++inserted_up_to;
      if (next.length > 0) {
        writer.Literal(finder.at(position));
        ++position;
        current = next;
        continue;
      }
    }
    writer.Copy(current);
    for (std::size_t p = inserted_up_to; p < position + current.length; ++p) finder.Insert(p);
    position += current.length;
    if (position < end) {
      current = finder.Find(position);
      finder.Insert(position);
    }
  }
  writer.Finish();
  return out;
}

}  // namespace korvant
