#include "pack/encoder/symbol_writer.h"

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

}  // namespace

unsigned DistanceCost(unsigned distance) { return kDistancePrefix[(distance - 1) >> 6].length + 6u; }

void SymbolWriter::Copy(const Match& match) {
  Symbol(MatchSymbol(match.length));
  unsigned distance = match.distance - 1;  // the decoder counts from the byte before
  const PrefixCode& prefix = kDistancePrefix[distance >> 6];
  bits_.Put((uint32_t{prefix.code} << 6) | (distance & 0x3F), prefix.length + 6u);
}

void SymbolWriter::Symbol(unsigned symbol) {
  if (sink_ != nullptr && out_.size() >= kSinkPiece) {
    sink_->Write(out_);
    out_.clear();
  }
  EncodingTree::Code code = tree_.Encode(symbol);
  bits_.Put(code.bits, code.length);
}

void SymbolWriter::CodeLengths(std::array<uint8_t, kSymbolCount>& lengths) const {
  // A parent sits above its children, so one pass down from the root sees every node's
  // depth before its children's.
  uint8_t depth[kNodeCount];
  depth[kRoot] = 0;
  const uint16_t* child = tree_.children();
  for (unsigned node = kRoot + 1; node-- > 0;) {
    unsigned link = child[node];
    uint8_t below = static_cast<uint8_t>(depth[node] + 1);
    if (link >= kNodeCount) {
      lengths[link - kNodeCount] = depth[node];
    } else {
      depth[link] = depth[link + 1] = below;
    }
  }
}

void SymbolWriter::Counts(std::array<uint32_t, kSymbolCount>& counts) const {
  const uint16_t* child = tree_.children();
  for (unsigned node = 0; node < kNodeCount; ++node) {
    if (child[node] >= kNodeCount) counts[child[node] - kNodeCount] = tree_.count(node);
  }
}

}  // namespace korvant
