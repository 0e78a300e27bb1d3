#pragma once
// The LZHUF decoder. A compressed item is a plain stream of codes: literals and match
// lengths in the adaptive Huffman code of LzhufTree, match distances in a fixed prefix code
// for their upper six bits followed by the lower six bits as they are. Decoded bytes pass
// through a 4096-byte ring that starts filled with spaces.
//
// Input and output move through DecodeHooks in pieces of at most 4096 bytes, so the caller
// decides where the compressed bytes come from (a package file continuing on the next
// volume, memory) and where the decoded bytes go (a file, memory), and may abort the pass
// between two pieces.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "codec/lzhuf_format.h"
#include "codec/lzhuf_decoding_tree.h"

namespace korvant {

inline constexpr std::size_t kDecodePieceSize = 4096;

// The byte source and byte sink of one decoding pass.
class DecodeHooks {
 public:
  virtual ~DecodeHooks() = default;
  // Reads the next compressed bytes of the item into `buffer`: at most `capacity` (1..4096),
  // which never exceeds what is left of the item's compressed length. Returns the number
  // read; 0 means no more input, and the decoder goes on with zero bytes.
  virtual std::size_t ReadInput(uint8_t* buffer, std::size_t capacity) = 0;
  // Takes `count` (1..4096) decoded bytes.
  virtual void WriteOutput(const uint8_t* data, std::size_t count) = 0;
  // Asked after every ReadInput and WriteOutput: once it answers true, the decoder reads
  // and delivers nothing more and the pass ends.
  virtual bool Aborted() const { return false; }
};

class LzhufDecoder {
 public:
  // Decodes one item of `compressed_length` stream bytes into exactly `unpacked_length`
  // bytes (nothing when it is 0 or less). It never asks for a byte beyond the compressed
  // length (zero bits stand in for missing ones) and never delivers more than the unpacked
  // length, whatever the stream holds. Only the bytes it needs are read, so a stream with
  // filler at its end may leave some unread. Returns false when the pass was aborted.
  // Nothing is allocated; every item starts afresh.
  bool DecodeItem(int32_t compressed_length, int32_t unpacked_length, DecodeHooks& hooks);

 private:
  // Decoded bytes: 4096 bytes of history (the window that matches copy from), then room
  // for several pieces, so that the history moves back to the front only once in a while,
  // then room for the longest match and two words' overshoot.
  static constexpr std::size_t kHistory = kRingSize;
  static constexpr std::size_t kPiecesEnd = kHistory + 16 * kDecodePieceSize;

  // The stream's bits not yet decoded, left-aligned: bit 63 comes next. `count` of them
  // are valid; those below are zero or the stream's next ones.
  struct Bits {
    uint64_t buffer = 0;
    unsigned count = 0;
    void Skip(unsigned n) {
      buffer <<= n;
      count -= n;
    }
  };

  void DecodeStream(int32_t count);
  unsigned DecodeSymbol(Bits& bits);
  std::size_t DecodeDistance(Bits& bits, unsigned match);
  void CopyMatch(std::size_t distance, std::size_t length);
  Bits FillBits(Bits bits);
  Bits FillBitsByBytes(Bits bits);
  uint8_t FetchByte();
  bool RefillInput();
  void DeliverPiece();
  void FlushOutput(std::size_t count);

  LzhufDecodingTree tree_;
  uint8_t window_[kPiecesEnd + kMaxMatch + 16];
  uint8_t input_[kDecodePieceSize];

  DecodeHooks* hooks_ = nullptr;
  int64_t input_left_ = 0;   // compressed bytes not yet asked from the hooks
  std::size_t input_pos_ = 0;
  std::size_t input_fill_ = 0;
  std::size_t output_pos_ = 0;   // index into window_ of the next decoded byte
  std::size_t piece_start_ = 0;  // index into window_ of the first byte not delivered
  bool stopped_ = false;
};

// Hooks that read a stream held in memory and append the decoded bytes to a vector.
class MemoryDecodeHooks : public DecodeHooks {
 public:
  MemoryDecodeHooks(std::span<const uint8_t> stream, std::vector<uint8_t>& output)
      : stream_(stream), output_(output) {}
  std::size_t ReadInput(uint8_t* buffer, std::size_t capacity) override;
  void WriteOutput(const uint8_t* data, std::size_t count) override;
  std::size_t bytes_read() const { return read_; }

 private:
  std::span<const uint8_t> stream_;
  std::vector<uint8_t>& output_;
  std::size_t read_ = 0;
};

// Decodes a whole stream held in memory into `unpacked_length` bytes.
std::vector<uint8_t> DecodeInMemory(std::span<const uint8_t> stream, int32_t unpacked_length);

}  // namespace korvant
