#pragma once
// The compressed streams of a package's files from when they are compressed until they are
// laid out. A large stream goes to an unnamed temporary file in pieces while it is written,
// so that the package never holds its bytes in memory twice (here and in the image).

#include <cstdint>
#include <cstdio>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace korvant {

class StreamStore {
 public:
  explicit StreamStore(std::size_t count) : entries_(count) {}

  // Puts the next piece of stream `k` aside in the temporary file (in memory when there is
  // none or it is full). Any thread may add to its own streams.
  void Append(std::size_t k, std::span<const uint8_t> piece);
  // Keeps the last part of stream `k` in memory.
  void Finish(std::size_t k, std::vector<uint8_t> rest);

  std::size_t size(std::size_t k) const { return entries_[k].size; }
  // Appends stream `k` to `out` and forgets it. False when the temporary file cannot be
  // read back.
  bool MoveTo(std::size_t k, std::string& out);

 private:
  struct Entry {
    std::vector<std::pair<int64_t, std::size_t>> spooled;  // offset and size of each piece
    std::vector<uint8_t> held;                              // the pieces after those
    std::size_t size = 0;
  };
  struct Closer {
    void operator()(std::FILE* file) const { std::fclose(file); }
  };
  bool Spool(std::span<const uint8_t> piece, int64_t& offset);

  std::vector<Entry> entries_;
  std::mutex mutex_;  // guards the temporary file
  std::unique_ptr<std::FILE, Closer> spool_;
  int64_t spool_end_ = 0;
};

}  // namespace korvant
