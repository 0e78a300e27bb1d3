#pragma once
// Compresses many independent items on several threads. Each item is its own stream, so
// the streams are the same whatever the number of threads.

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "pack/lzhuf_encoder.h"
#include "pack/pack_observer.h"

namespace korvant {

struct CompressionOptions {
  EncoderOptions encoder;
  unsigned threads = 0;  // 0: as many as the machine has cores
};

// The number of threads that `options` asks for: at least 1.
unsigned CompressionThreads(const CompressionOptions& options);

// The streams of `items`, in their order. `observer`, when given, hears of each item as soon
// as it is compressed, from the thread that compressed it.
std::vector<std::vector<uint8_t>> CompressAll(std::span<const std::string_view> items,
                                              const CompressionOptions& options,
                                              PackObserver* observer = nullptr);

}  // namespace korvant
