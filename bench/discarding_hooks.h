#pragma once
// Decoder hooks for benchmarks: the input from memory, the output thrown away, so that only
// the decoder is measured.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "codec/lzhuf_decoder.h"

namespace korvant::bench {

// Takes the decoded pieces without keeping them, so that only the decoder is measured.
class DiscardingHooks : public DecodeHooks {
 public:
  explicit DiscardingHooks(const std::vector<uint8_t>& stream) : stream_(stream) {}
  std::size_t ReadInput(uint8_t* buffer, std::size_t capacity) override {
    std::size_t n = std::min(capacity, stream_.size() - read_);
    std::copy_n(stream_.begin() + static_cast<std::ptrdiff_t>(read_), n, buffer);
    read_ += n;
    return n;
  }
  void WriteOutput(const uint8_t* data, std::size_t count) override {
    checksum_ += data[0] + data[count - 1];
  }
  uint64_t checksum() const { return checksum_; }

 private:
  const std::vector<uint8_t>& stream_;
  std::size_t read_ = 0;
  uint64_t checksum_ = 0;
};

}  // namespace korvant::bench
