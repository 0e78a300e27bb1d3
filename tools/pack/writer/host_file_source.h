#pragma once
// A host file as the input of the encoder.

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <string>

#include "pack/encoder/byte_source.h"

namespace korvant {

// A host file read in pieces, for files too large to be held whole. A file that cannot be
// opened or read reads as empty; `Check` then tells what went wrong.
class HostFileSource : public ByteSource {
 public:
  explicit HostFileSource(const std::filesystem::path& path);
  std::size_t Read(std::span<uint8_t> buffer) override;
  // Whether the file gave exactly `length` bytes, all of them read by now; else false with
  // "PATH cannot be read" or "PATH changed its length while it was packed" in `error`.
  bool Check(std::size_t length, std::string& error);

 private:
  std::filesystem::path path_;
  std::ifstream in_;
  std::size_t read_ = 0;
};

}  // namespace korvant
