/*
 * Decodes one compressed item with an adaptive code and a ring of recent bytes. DecodeItem resets
 * the per-item state and runs DecodeStream. DecodeStream takes one symbol at a time from the tree:
 * a symbol below kFirstMatchSymbol is a literal byte, and any other symbol is a match copied from
 * the ring. Bits come MSB-first through a 64-bit buffer, filled from pieces that the hooks supply.
 * Decoded bytes are collected in output_ and handed to the hooks by FlushOutput. An abort reported
 * by the hooks sets stopped_, and that ends reading, writing and decoding.
 */
#include "package/lzhuf_decoder.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace korvant {

// Returns false only when the hooks reported an abort. A negative compressed length is read as no
// input at all. The hooks pointer is held only for the length of this call.
bool LzhufDecoder::DecodeItem(int32_t compressed_length, int32_t unpacked_length,
                              DecodeHooks& hooks) {
  hooks_ = &hooks;
  input_left_ = std::max<int32_t>(compressed_length, 0);
  input_pos_ = input_fill_ = 0;
  output_pos_ = 0;
  stopped_ = false;
  DecodeStream(unpacked_length);
  // Hands on the last, partial piece of output. After an abort, nothing more is written.
  if (output_pos_ > 0 && !stopped_) FlushOutput();
  hooks_ = nullptr;
  return !stopped_;
}

// Every item starts from a fresh tree, bit buffer and ring, so items do not depend on one another.
// A count of zero or less decodes nothing.
void LzhufDecoder::DecodeStream(int32_t count) {
  if (count <= 0) return;
  bit_buffer_ = 0;
  bit_count_ = 0;
  tree_.Init();
  // Positions 4036..4095 are written before a well-formed stream can read them; spaces
  // keep a malformed one deterministic.
  std::memset(ring_, ' ', sizeof ring_);
  unsigned r = kRingStart;
  int32_t produced = 0;
  while (produced < count && !stopped_) {
    unsigned symbol = DecodeSymbol();
    if (symbol < kFirstMatchSymbol) {
      uint8_t byte = static_cast<uint8_t>(symbol);
      PutByte(byte);
      ring_[r] = byte;
      r = (r + 1) & kRingMask;
      ++produced;
      continue;
    }
    unsigned distance = DecodeDistance();
    // With distance 0, the copy starts at the byte just before r: for r = 10 it starts at 9. The
    // copy goes byte by byte, so a match can read bytes it has just written. With distance 0 and
    // length 5, the last byte is repeated five times.
    unsigned start = (r - distance - 1) & kRingMask;
    // A malformed stream may run past the asked length; the excess is never produced.
    int32_t length = std::min<int32_t>(static_cast<int32_t>(MatchLength(symbol)), count - produced);
    for (int32_t k = 0; k < length; ++k) {
      uint8_t byte = ring_[(start + static_cast<unsigned>(k)) & kRingMask];
      PutByte(byte);
      ring_[r] = byte;
      r = (r + 1) & kRingMask;
    }
    produced += length;
  }
}

// The bits of the code pick child or child + 1 at each node. Any value of kNodeCount or more is a
// leaf. The tree is updated after the walk, so the next code reflects the new counts.
unsigned LzhufDecoder::DecodeSymbol() {
  // A tree whose root count stays below 0x8000 is at most 22 levels deep, so one fill
  // covers the walk; the check inside keeps a deeper one correct all the same.
  FillBits();
  const uint16_t* child = tree_.children();
  unsigned node = child[kRoot];
  while (node < kNodeCount) {
    if (bit_count_ == 0) FillBits();
    node = child[node + static_cast<unsigned>(bit_buffer_ >> 63)];
    bit_buffer_ <<= 1;
    --bit_count_;
  }
  unsigned symbol = node - kNodeCount;
  tree_.Update(symbol);
  return symbol;
}

unsigned LzhufDecoder::DecodeDistance() {
  FillBits();
  // The top eight bits pick the prefix code's length and the distance's upper bits from the two
  // tables.
  unsigned first_octet = static_cast<unsigned>(bit_buffer_ >> 56);
  unsigned code_length = kDistanceCodeLength[first_octet];
  // The prefix code is followed by the six lower bits of the distance.
  unsigned width = code_length + 6;
  unsigned low = static_cast<unsigned>(bit_buffer_ >> (64 - width)) & 0x3F;
  bit_buffer_ <<= width;
  bit_count_ -= width;
  return (static_cast<unsigned>(kDistanceHigh[first_octet]) << 6) | low;
}

// Keeps at least 57 bits buffered, placing each byte just below the bits already there. From
// empty, the first byte fills bits 56..63, the next fills 48..55, and the loop stops at 64 bits.
// Past the end of input, FetchByte yields 0, so the buffer pads with zero bits.
void LzhufDecoder::FillBits() {
  while (bit_count_ <= 56) {
    bit_buffer_ |= static_cast<uint64_t>(FetchByte()) << (56 - bit_count_);
    bit_count_ += 8;
  }
}

uint8_t LzhufDecoder::FetchByte() {
  if (input_pos_ == input_fill_ && !RefillInput()) return 0;
  return input_[input_pos_++];
}

// Asks for at most min(input_left_, kDecodePieceSize) bytes and clamps a reply that claims more.
// An abort is checked before the count. A read of zero ends the input for this item.
bool LzhufDecoder::RefillInput() {
  if (stopped_ || input_left_ <= 0) return false;
  std::size_t capacity = static_cast<std::size_t>(std::min<int64_t>(input_left_, kDecodePieceSize));
  std::size_t fill = std::min(hooks_->ReadInput(input_, capacity), capacity);
  if (hooks_->Aborted()) {
    stopped_ = true;
    return false;
  }
  if (fill == 0) {
    input_left_ = 0;
    return false;
  }
  input_left_ -= static_cast<int64_t>(fill);
  input_pos_ = 0;
  input_fill_ = fill;
  return true;
}

void LzhufDecoder::FlushOutput() {
  std::size_t count = output_pos_;
  // The position is reset before the abort check, so a stopped pass still empties the buffer.
  output_pos_ = 0;
  if (stopped_) return;
  hooks_->WriteOutput(output_, count);
  if (hooks_->Aborted()) stopped_ = true;
}

std::size_t MemoryDecodeHooks::ReadInput(uint8_t* buffer, std::size_t capacity) {
  // Never copies past the end of the stream. Once the stream is used up, the count is 0.
  std::size_t count = std::min(capacity, stream_.size() - read_);
  std::memcpy(buffer, stream_.data() + read_, count);
  read_ += count;
  return count;
}

void MemoryDecodeHooks::WriteOutput(const uint8_t* data, std::size_t count) {
  output_.insert(output_.end(), data, data + count);
}

std::vector<uint8_t> DecodeInMemory(std::span<const uint8_t> stream, int32_t unpacked_length) {
  std::vector<uint8_t> output;
  MemoryDecodeHooks hooks(stream, output);
  auto decoder = std::make_unique<LzhufDecoder>();
  // DecodeItem takes an int32 length, so a larger span is capped at INT32_MAX. The decoder lives
  // on the heap because its tables are large.
  int32_t length = static_cast<int32_t>(std::min<std::size_t>(stream.size(), INT32_MAX));
  decoder->DecodeItem(length, unpacked_length, hooks);
  return output;
}

}  // namespace korvant
