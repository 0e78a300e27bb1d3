#include "codec/lzhuf_decoder.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace korvant {

bool LzhufDecoder::DecodeItem(int32_t compressed_length, int32_t unpacked_length,
                              DecodeHooks& hooks) {
  hooks_ = &hooks;
  input_left_ = std::max<int32_t>(compressed_length, 0);
  input_pos_ = input_fill_ = 0;
  output_pos_ = piece_start_ = kHistory;
  stopped_ = false;
  DecodeStream(unpacked_length);
  if (output_pos_ > piece_start_) FlushOutput(output_pos_ - piece_start_);
  hooks_ = nullptr;
  return !stopped_;
}

void LzhufDecoder::DecodeStream(int32_t count) {
  if (count <= 0) return;
  tree_.Init();
  // The ring of the format starts filled with spaces (at positions 4036..4095 a
  // well-formed stream writes before it reads; spaces keep a malformed one deterministic).
  std::memset(window_, ' ', kHistory);
  // The bits live here rather than in the decoder, so that they can stay in registers.
  Bits bits;
  int32_t produced = 0;
  while (produced < count && !stopped_) {
    bits = FillBits(bits);
    unsigned symbol = DecodeSymbol(bits);
    // A literal goes through the same steps as a match, as a copy of one byte that the
    // literal then replaces: the two kinds of symbol, which come in no order a branch
    // could foresee, take no branch (the masks keep the compiler from making one).
    unsigned match = 0u - static_cast<unsigned>(symbol >= kFirstMatchSymbol);  // all ones or 0
    std::size_t distance = DecodeDistance(bits, match);
    // A malformed stream may run past the asked length; the excess is never produced.
    int32_t length = static_cast<int32_t>(((MatchLength(symbol) - 1) & match) + 1);
    length = std::min(length, count - produced);
    uint8_t* to = window_ + output_pos_;
    CopyMatch(distance, static_cast<std::size_t>(length));
    *to = static_cast<uint8_t>((*to & match) | (symbol & ~match));
    produced += length;
    if (output_pos_ - piece_start_ >= kDecodePieceSize) DeliverPiece();
  }
}

inline unsigned LzhufDecoder::DecodeSymbol(Bits& bits) {
  // The fill before the symbol leaves at least 40 bits: enough for the longest code (21
  // bits) and a distance (14 bits).
  unsigned length;
  unsigned symbol = tree_.DecodeSymbol(bits.buffer, length);
  bits.Skip(length);
  return symbol;
}

inline std::size_t LzhufDecoder::DecodeDistance(Bits& bits, unsigned match) {
  // The distance of a match counts from the byte before; a literal's stand-in copy reads
  // 8 bytes back and takes no bits.
  unsigned first_octet = static_cast<unsigned>(bits.buffer >> 56);
  // The prefix code is followed by the six lower bits of the distance.
  unsigned width = kDistanceCodeLength[first_octet] + 6u;
  unsigned low = static_cast<unsigned>(bits.buffer >> (64 - width)) & 0x3F;
  bits.Skip(width & match);
  unsigned distance = ((static_cast<unsigned>(kDistanceHigh[first_octet]) << 6) | low) + 1;
  return ((distance ^ 8u) & match) ^ 8u;
}

inline void LzhufDecoder::CopyMatch(std::size_t distance, std::size_t length) {
  uint8_t* to = window_ + output_pos_;
  const uint8_t* from = to - distance;
  output_pos_ += length;
  if (distance >= 8) {
    // Whole words, two of them whatever the length (most matches are short); the last one
    // may run up to 15 bytes past the match into bytes that are written before they are
    // read or delivered.
    std::memcpy(to, from, 8);
    std::memcpy(to + 8, from + 8, 8);
    for (std::size_t k = 16; k < length; k += 8) std::memcpy(to + k, from + k, 8);
  } else {
    // The source overlaps what this copy writes: a short pattern repeats.
    for (std::size_t k = 0; k < length; ++k) to[k] = from[k];
  }
}

inline LzhufDecoder::Bits LzhufDecoder::FillBits(Bits bits) {
  if (input_fill_ - input_pos_ < 8) return FillBitsByBytes(bits);
  const uint8_t* at = input_ + input_pos_;
  uint64_t word = uint64_t{at[0]} << 56 | uint64_t{at[1]} << 48 | uint64_t{at[2]} << 40 | uint64_t{at[3]} << 32 |
                  uint64_t{at[4]} << 24 | uint64_t{at[5]} << 16 | uint64_t{at[6]} << 8 | at[7];
  // Takes whole bytes only; the bits of the next, partly taken byte land below the valid
  // ones as what they are, and that byte is taken again by the next fill.
  bits.buffer |= word >> bits.count;
  input_pos_ += (63 - bits.count) >> 3;
  bits.count |= 56;
  return bits;
}

LzhufDecoder::Bits LzhufDecoder::FillBitsByBytes(Bits bits) {
  while (bits.count < 56) {
    bits.buffer |= static_cast<uint64_t>(FetchByte()) << (56 - bits.count);
    bits.count += 8;
  }
  return bits;
}

uint8_t LzhufDecoder::FetchByte() {
  if (input_pos_ == input_fill_ && !RefillInput()) return 0;
  return input_[input_pos_++];
}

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

void LzhufDecoder::DeliverPiece() {
  FlushOutput(kDecodePieceSize);
  piece_start_ += kDecodePieceSize;
  if (piece_start_ == kPiecesEnd) {
    // The last 4096 bytes become the history at the front; what ran past them follows.
    std::memmove(window_, window_ + kPiecesEnd - kHistory, output_pos_ - (kPiecesEnd - kHistory));
    output_pos_ -= kPiecesEnd - kHistory;
    piece_start_ = kHistory;
  }
}

void LzhufDecoder::FlushOutput(std::size_t count) {
  if (stopped_) return;
  hooks_->WriteOutput(window_ + piece_start_, count);
  if (hooks_->Aborted()) stopped_ = true;
}

std::size_t MemoryDecodeHooks::ReadInput(uint8_t* buffer, std::size_t capacity) {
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
  int32_t length = static_cast<int32_t>(std::min<std::size_t>(stream.size(), INT32_MAX));
  decoder->DecodeItem(length, unpacked_length, hooks);
  return output;
}

}  // namespace korvant
