#pragma once
// The encoder's side of the adaptive LZHUF code: the same tree as the decoder's, updated
// the same way, which also hands out the code of each symbol as it counts it.

#include <cstdint>

#include "codec/lzhuf_format.h"
#include "codec/lzhuf_tree.h"

namespace korvant {

class EncodingTree : public LzhufTree {
 public:
  struct Code {
    uint32_t bits;  // the lowest `length` bits, the first one highest
    unsigned length;
  };
  // The code of `symbol` in the tree as it stands, then the update for it (Update).
  Code Encode(unsigned symbol);

 private:
  uint16_t path_[kSymbolCount];
};

}  // namespace korvant
