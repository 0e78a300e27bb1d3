#pragma once
// The input of the encoder, read in pieces, and where its output may go in pieces, so that
// a large file is never held whole.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

namespace korvant {

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Fills `buffer` with the next bytes, as many as there are up to its size; returns how
  // many. Fewer than asked only at the end of the input.
  virtual std::size_t Read(std::span<uint8_t> buffer) = 0;
};

// Takes the output as it grows.
class ByteSink {
 public:
  virtual ~ByteSink() = default;
  virtual void Write(std::span<const uint8_t> bytes) = 0;
};

// Bytes already in memory.
class MemorySource : public ByteSource {
 public:
  explicit MemorySource(std::span<const uint8_t> bytes) : rest_(bytes) {}
  std::size_t Read(std::span<uint8_t> buffer) override {
    std::size_t n = std::min(buffer.size(), rest_.size());
    if (n > 0) std::memcpy(buffer.data(), rest_.data(), n);
    rest_ = rest_.subspan(n);
    return n;
  }

 private:
  std::span<const uint8_t> rest_;
};

}  // namespace korvant
