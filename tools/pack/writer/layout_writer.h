#pragma once
// Appends the encodings of the package files to a byte string: bytes, little-endian words
// and longs, counted strings.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace korvant {

class LayoutWriter {
 public:
  explicit LayoutWriter(std::string& out) : out_(out) {}

  int64_t size() const { return static_cast<int64_t>(out_.size()); }
  void Byte(uint8_t value) { out_ += static_cast<char>(value); }
  void Word(uint16_t value) {
    Byte(static_cast<uint8_t>(value));
    Byte(static_cast<uint8_t>(value >> 8));
  }
  void Long(int32_t value) {
    uint32_t bits = static_cast<uint32_t>(value);
    Word(static_cast<uint16_t>(bits));
    Word(static_cast<uint16_t>(bits >> 16));
  }
  void Bytes(std::string_view bytes) { out_ += bytes; }
  // A length byte and the text; the caller makes sure the text has at most 255 bytes.
  void Counted(std::string_view text) {
    Byte(static_cast<uint8_t>(text.size()));
    Bytes(text);
  }

 private:
  std::string& out_;
};

inline std::span<const uint8_t> AsBytes(std::string_view bytes) {
  return {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()};
}

}  // namespace korvant
