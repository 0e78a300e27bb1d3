#pragma once
// The LZHUF encoder: writes streams that LzhufDecoder reads back to the same bytes.

#include <cstdint>
#include <span>
#include <vector>

#include "pack/encoder/byte_source.h"
#include "codec/lzhuf_format.h"

namespace korvant {

struct EncoderOptions {
  enum class Parse {
    kGreedy,   // the longest match at the current position
    kLazy,     // a literal first when the next position has a match that codes cheaper per byte
    kOptimal,  // the cheapest literals and matches in the adaptive code
  };
  // Greedy and lazy take a match only where it codes shorter than its bytes would as
  // literals. They search hash chains, the optimal parse binary trees.
  Parse parse = Parse::kOptimal;
  // How many earlier positions one match search looks at, at most.
  unsigned max_chain = 64;
};

// The packer's fast mode: lazy matching over short searches.
inline constexpr EncoderOptions kFastEncoderOptions{EncoderOptions::Parse::kLazy, 48};

// Compresses `input`; an empty input gives an empty stream.
std::vector<uint8_t> LzhufEncode(std::span<const uint8_t> input, const EncoderOptions& options = {});
// Compresses the `size` bytes of `source`, reading them in pieces. When the source ends
// early, the stream is of no use and `source_short` is set. With a `sink`, the stream goes
// there in pieces as it grows (SymbolWriter::kSinkPiece) and only its last part is returned.
std::vector<uint8_t> LzhufEncode(ByteSource& source, std::size_t size, const EncoderOptions& options,
                                 bool& source_short, ByteSink* sink = nullptr);

}  // namespace korvant
