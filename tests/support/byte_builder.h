#pragma once
// Builds little-endian byte strings for hand-made package fragments.

#include <cstdint>
#include <string>
#include <string_view>

namespace korvant::testing {

class Bytes {
 public:
  Bytes& Byte(uint8_t value) {
    data_ += static_cast<char>(value);
    return *this;
  }
  Bytes& Word(uint16_t value) { return Byte(value & 0xFF).Byte(value >> 8); }
  Bytes& Long(int32_t value) {
    auto v = static_cast<uint32_t>(value);
    return Word(v & 0xFFFF).Word(v >> 16);
  }
  Bytes& Raw(std::string_view text) {
    data_ += text;
    return *this;
  }
  Bytes& Counted(std::string_view text) { return Byte(static_cast<uint8_t>(text.size())).Raw(text); }
  Bytes& Command(char letter) { return Byte(0xFE).Byte(static_cast<uint8_t>(letter)); }
  // FE 'F', a file record and a compressed item of `compressed` stream bytes.
  Bytes& File(std::string_view name, int32_t size, std::string_view compressed) {
    Command('F').Byte(0x20).Long(0).Long(size).Counted(name);
    data_.append(12 - name.size(), '\0');
    return Long(static_cast<int32_t>(compressed.size())).Raw(compressed);
  }

  const std::string& str() const { return data_; }
  operator std::string() const { return data_; }  // NOLINT
  operator std::string_view() const { return data_; }  // NOLINT
  std::size_t size() const { return data_.size(); }

 private:
  std::string data_;
};

}  // namespace korvant::testing
