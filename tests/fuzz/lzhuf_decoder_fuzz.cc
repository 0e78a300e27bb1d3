// The LZHUF decoder: any bytes as a compressed item give exactly the asked number of bytes,
// without a read beyond the item, a crash or a hang. The first two bytes (low byte first)
// choose the unpacked length, cut to what the installer lets an item claim for its stream
// (kMostUnpackedPerStreamByte per byte); the rest is the stream.

#include <cstring>

#include "codec/lzhuf_decoder.h"
#include "fuzz/fuzz_targets.h"
#include "package/command_stream.h"

namespace korvant::fuzz {
namespace {

class CheckingHooks : public DecodeHooks {
 public:
  CheckingHooks(const uint8_t* stream, std::size_t size) : stream_(stream), size_(size) {}
  std::size_t ReadInput(uint8_t* buffer, std::size_t capacity) override {
    FuzzCheck(capacity > 0 && capacity <= kDecodePieceSize, "the decoder asks for 1 to 4096 bytes");
    FuzzCheck(capacity <= size_ - read_, "the decoder asks for no byte beyond the item");
    // Short pieces, as at the end of a volume.
    std::size_t count = capacity > 3 ? capacity - 3 : capacity;
    std::memcpy(buffer, stream_ + read_, count);
    read_ += count;
    return count;
  }
  void WriteOutput(const uint8_t*, std::size_t count) override {
    FuzzCheck(count > 0 && count <= kDecodePieceSize, "the decoder delivers 1 to 4096 bytes");
    written += count;
  }
  std::size_t written = 0;

 private:
  const uint8_t* stream_;
  std::size_t size_;
  std::size_t read_ = 0;
};

}  // namespace

int FuzzLzhufDecoder(const uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::size_t stream_size = size - 2;
  const int64_t most = kMostUnpackedPerStreamByte * static_cast<int64_t>(stream_size);
  const int32_t length = static_cast<int32_t>((data[0] | data[1] << 8) % (most + 1));
  static LzhufDecoder decoder;  // large; every item starts afresh anyway
  CheckingHooks hooks(data + 2, stream_size);
  decoder.DecodeItem(static_cast<int32_t>(stream_size), length, hooks);
  FuzzCheck(hooks.written == static_cast<std::size_t>(length), "the decoder delivers the unpacked length");
  return 0;
}

}  // namespace korvant::fuzz
