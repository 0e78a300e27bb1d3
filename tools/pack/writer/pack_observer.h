#pragma once
// What the packer tells about its work while it packs a package.

#include <cstdint>

namespace korvant {

class PackObserver {
 public:
  virtual ~PackObserver() = default;
  // A file of a block has been packed; `bytes` is its unpacked length. Called from whichever
  // thread packed the file.
  virtual void FilePacked(int64_t bytes) = 0;
};

}  // namespace korvant
