#pragma once
// Appends bits to a byte vector, most significant bit first, as the LZHUF decoder reads them.

#include <cstdint>
#include <vector>

namespace korvant {

class BitWriter {
 public:
  explicit BitWriter(std::vector<uint8_t>& out) : out_(out) {}

  // Writes the lowest `count` (at most 32) bits of `value`, the highest of them first.
  void Put(uint32_t value, unsigned count) {
    // In locals: a byte stored into the vector could be the members, for all the compiler
    // knows, and they would be read back after every byte.
    uint64_t pending = (pending_ << count) | value;
    unsigned pending_count = pending_count_ + count;
    while (pending_count >= 8) {
      pending_count -= 8;
      out_.push_back(static_cast<uint8_t>(pending >> pending_count));
    }
    pending_ = pending;
    pending_count_ = pending_count;
  }

  // Writes the last partial byte, filled up with zero bits.
  void Finish() {
    if (pending_count_ > 0) out_.push_back(static_cast<uint8_t>(pending_ << (8 - pending_count_)));
    pending_count_ = 0;
  }

 private:
  std::vector<uint8_t>& out_;
  uint64_t pending_ = 0;  // the lowest pending_count_ bits are not written yet
  unsigned pending_count_ = 0;
};

}  // namespace korvant
