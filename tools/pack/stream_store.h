#pragma once
// The compressed streams of a package's files from when they are compressed until they are
// laid out. Large ones wait in an unnamed temporary file, so that the package never holds
// their bytes in memory twice (here and in the image).

#include <cstdint>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace korvant {

class StreamStore {
 public:
  // Room for `count` streams; those of `spool_size` bytes or more go to the temporary file
  // (kept in memory when there is none).
  StreamStore(std::size_t count, std::size_t spool_size);

  // Keeps stream `k`; from any thread.
  void Put(std::size_t k, std::vector<uint8_t> stream);
  std::size_t size(std::size_t k) const { return entries_[k].size; }
  // Hands stream `k` over, once. False when the temporary file cannot be read back.
  bool Take(std::size_t k, std::vector<uint8_t>& stream);

 private:
  struct Entry {
    std::vector<uint8_t> held;
    int64_t offset = -1;  // in the spool, or -1 when held
    std::size_t size = 0;
  };
  struct Closer {
    void operator()(std::FILE* file) const { std::fclose(file); }
  };

  const std::size_t spool_size_;
  std::vector<Entry> entries_;
  std::mutex mutex_;  // guards the spool
  std::unique_ptr<std::FILE, Closer> spool_;
  int64_t spool_end_ = 0;
};

}  // namespace korvant
