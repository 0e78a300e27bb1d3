/*
 * Implements ByteCursor, which reads little-endian fields from a string view. On a short read it
 * returns zeros or a truncated string and sets failed(), which then stays set. The compound
 * readers build on Byte, Word and Long, and compressed items go through the LZHUF decoder.
 */
#include "support/package_bytes.h"

#include "codec/lzhuf_decoder.h"

namespace korvant {

uint8_t ByteCursor::Byte() {
  if (offset_ >= bytes_.size()) {
    failed_ = true;
    return 0;
  }
  return static_cast<uint8_t>(bytes_[offset_++]);
}

uint16_t ByteCursor::Word() {
  uint16_t low = Byte();
  // The low byte comes first, so bytes 0x34 0x12 give 0x1234. The first read is a separate
  // statement so that the order of the two reads is fixed.
  return static_cast<uint16_t>(low | (Byte() << 8));
}

int32_t ByteCursor::Long() {
  uint32_t low = Word();
  return static_cast<int32_t>(low | (static_cast<uint32_t>(Word()) << 16));
}

std::string ByteCursor::Bytes(std::size_t count) {
  // Comparing against the bytes left cannot overflow the way offset_ + count could. A short read
  // takes what remains and leaves the cursor at the end.
  if (count > bytes_.size() - offset_) {
    failed_ = true;
    count = bytes_.size() - offset_;
  }
  std::string out(bytes_.substr(offset_, count));
  offset_ += count;
  return out;
}

std::string ByteCursor::Counted() { return Bytes(Byte()); }

std::vector<std::string> ByteCursor::StringList() {
  std::vector<std::string> list(Word());
  for (std::string& entry : list) entry = Counted();
  return list;
}

std::string ByteCursor::RawText() { return Bytes(Word()); }

std::string ByteCursor::CompressedItem(int32_t unpacked_length) {
  std::string stream = Bytes(static_cast<uint32_t>(Long()));
  std::vector<uint8_t> out = DecodeInMemory(
      {reinterpret_cast<const uint8_t*>(stream.data()), stream.size()}, unpacked_length);
  return std::string(out.begin(), out.end());
}

std::string ByteCursor::PackedBlob() {
  uint16_t size = Word();
  return size == 0 ? std::string() : CompressedItem(size);
}

std::string Le16(uint16_t value) {
  return {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)};
}

std::string Le32(uint32_t value) {
  return Le16(static_cast<uint16_t>(value)) + Le16(static_cast<uint16_t>(value >> 16));
}

}  // namespace korvant
