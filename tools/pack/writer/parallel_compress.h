#pragma once
// Compresses the files of a package on several threads. Each file is its own stream, so
// the streams are the same whatever the number of threads.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "pack/encoder/lzhuf_encoder.h"
#include "pack/manifest/package_model.h"
#include "pack/writer/pack_observer.h"
#include "pack/writer/stream_store.h"

namespace korvant {

struct CompressionOptions {
  EncoderOptions encoder;
  unsigned threads = 0;  // 0: as many as the machine has cores
};

// The number of threads that `options` asks for: at least 1.
unsigned CompressionThreads(const CompressionOptions& options);

// The stream of one file, its bytes read in pieces from its source when it has one; with a
// `sink`, the stream goes there in pieces as it grows and `stream` receives the rest (see
// LzhufEncode). False, with a message naming the host file, when the source cannot be read
// or no longer has the length it had when it was listed.
bool CompressFile(const PackedFile& file, const EncoderOptions& options, std::vector<uint8_t>& stream,
                  std::string& error, ByteSink* sink = nullptr);

// The streams of `files`, into `streams` by their order. False, with the message of the
// first file in that order that failed, when any failed. `observer`, when given, hears of
// each file as soon as it is compressed, from the thread that compressed it.
bool CompressAll(std::span<const PackedFile* const> files, const CompressionOptions& options, StreamStore& streams,
                 std::string& error, PackObserver* observer = nullptr);

}  // namespace korvant
