#pragma once
// Writes the symbols of an LZHUF stream: literals and match lengths in the adaptive code,
// match distances in their fixed code, updating the tree after every symbol as the decoder
// will. Also tells what each symbol costs in bits at the moment, for choosing between
// matches.

#include <array>
#include <cstdint>
#include <vector>

#include "pack/encoder/bit_writer.h"
#include "pack/encoder/byte_source.h"
#include "pack/encoder/encoding_tree.h"
#include "pack/encoder/match_finder.h"
#include "codec/lzhuf_format.h"

namespace korvant {

// The length in bits of the code of a match distance (1..4096).
unsigned DistanceCost(unsigned distance);

class SymbolWriter {
 public:
  // The stream is appended to `out`; with a `sink`, `out` is handed on to it whenever it
  // has grown to kSinkPiece bytes, and keeps only the rest.
  explicit SymbolWriter(std::vector<uint8_t>& out, ByteSink* sink = nullptr) : out_(out), bits_(out), sink_(sink) {
    tree_.Init();
  }
  static constexpr std::size_t kSinkPiece = std::size_t{256} << 10;

  void Literal(uint8_t byte) { Symbol(byte); }
  void Copy(const Match& match);
  void Finish() { bits_.Finish(); }

  // The current code length of every symbol.
  void CodeLengths(std::array<uint8_t, kSymbolCount>& lengths) const;
  // How often each symbol has been counted (with the halvings of the tree).
  void Counts(std::array<uint32_t, kSymbolCount>& counts) const;

 private:
  void Symbol(unsigned symbol);

  std::vector<uint8_t>& out_;
  EncodingTree tree_;
  BitWriter bits_;
  ByteSink* sink_;
};

}  // namespace korvant
