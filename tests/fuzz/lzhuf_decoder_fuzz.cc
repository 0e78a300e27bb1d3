// Fuzz target for the LZHUF decoder (clang's libFuzzer; see KORVANT_FUZZ in CMakeLists.txt):
// any bytes as a compressed item must give exactly the asked number of bytes, without a
// read beyond the item, a crash or a hang. The first two input bytes choose the unpacked
// length (up to 65535, as for the packed texts of the headers); the rest is the stream.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "codec/lzhuf_decoder.h"

namespace {

class CheckingHooks : public korvant::DecodeHooks {
 public:
  CheckingHooks(const uint8_t* stream, std::size_t size) : stream_(stream), size_(size) {}
  std::size_t ReadInput(uint8_t* buffer, std::size_t capacity) override {
    if (capacity == 0 || capacity > korvant::kDecodePieceSize || capacity > size_ - read_) __builtin_trap();
    // Short pieces, as from the end of a volume.
    std::size_t count = capacity > 3 ? capacity - 3 : capacity;
    std::memcpy(buffer, stream_ + read_, count);
    read_ += count;
    return count;
  }
  void WriteOutput(const uint8_t*, std::size_t count) override {
    if (count == 0 || count > korvant::kDecodePieceSize) __builtin_trap();
    written += count;
  }
  std::size_t written = 0;

 private:
  const uint8_t* stream_;
  std::size_t size_;
  std::size_t read_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  int32_t length = data[0] | (data[1] << 8);
  static korvant::LzhufDecoder decoder;
  CheckingHooks hooks(data + 2, size - 2);
  decoder.DecodeItem(static_cast<int32_t>(size - 2), length, hooks);
  if (hooks.written != static_cast<std::size_t>(length)) __builtin_trap();
  return 0;
}
