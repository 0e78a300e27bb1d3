#pragma once
// The LZHUF encoder: writes streams that LzhufDecoder reads back to the same bytes.

#include <cstdint>
#include <span>
#include <vector>

namespace korvant {

struct EncoderOptions {
  enum class Parse {
    kGreedy,  // always the longest match at the current position
    kLazy,    // a literal first when the next position has a longer match
  };
  Parse parse = Parse::kLazy;
  // How many earlier positions one match search looks at, at most.
  unsigned max_chain = 32;
};

// Compresses `input`; an empty input gives an empty stream.
std::vector<uint8_t> LzhufEncode(std::span<const uint8_t> input, const EncoderOptions& options = {});

}  // namespace korvant
