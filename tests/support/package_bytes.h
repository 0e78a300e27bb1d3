#pragma once
// Reads the encodings of the package files from bytes, for tests that check what the
// packer wrote field by field. Reading past the end yields zeros and sets failed().

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace korvant {

class ByteCursor {
 public:
  explicit ByteCursor(std::string_view bytes) : bytes_(bytes) {}

  uint8_t Byte();
  uint16_t Word();
  int32_t Long();
  std::string Bytes(std::size_t count);
  std::string Counted();
  // A word count, then that many counted strings.
  std::vector<std::string> StringList();
  // A word length, then the bytes.
  std::string RawText();
  // A long compressed length, then the stream, decoded to `unpacked_length` bytes.
  std::string CompressedItem(int32_t unpacked_length);
  // A word unpacked length, then (unless 0) a compressed item.
  std::string PackedBlob();

  std::size_t offset() const { return offset_; }
  bool at_end() const { return offset_ == bytes_.size(); }
  bool failed() const { return failed_; }

 private:
  std::string_view bytes_;
  std::size_t offset_ = 0;
  bool failed_ = false;
};

// Little-endian bytes of a number, for writing expected layouts by hand.
std::string Le16(uint16_t value);
std::string Le32(uint32_t value);

}  // namespace korvant
