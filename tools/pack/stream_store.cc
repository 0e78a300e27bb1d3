/*
 * Keeps one compressed stream per index, held in memory or appended to a temporary file that every
 * thread shares under a mutex. Put chooses by the stream's size; Take moves a held stream out or
 * reads a spooled one back from its offset. Only the spool is locked: entries are touched without
 * the lock, so each index must be used by one thread at a time.
 */
#include "pack/stream_store.h"

namespace korvant {

StreamStore::StreamStore(std::size_t count, std::size_t spool_size) : spool_size_(spool_size), entries_(count) {}

void StreamStore::Put(std::size_t k, std::vector<uint8_t> stream) {
  Entry& entry = entries_[k];
  entry.size = stream.size();
  // Streams of exactly `spool_size` bytes are spooled; a `spool_size` of 0 spools every stream.
  if (stream.size() >= spool_size_) {
    std::lock_guard lock(mutex_);
    // The file is made at the first stream large enough to be spooled.
    if (!spool_) spool_.reset(std::tmpfile());
    // The seek is needed because Take's reads move the file position.
    if (spool_ && std::fseek(spool_.get(), spool_end_, SEEK_SET) == 0 &&
        std::fwrite(stream.data(), 1, stream.size(), spool_.get()) == stream.size()) {
      // The offset is set only after a complete write; on failure it stays -1, so Take treats the
      // stream as held, and `spool_end_` does not move, so the next write lands over any partial
      // bytes.
      entry.offset = spool_end_;
      spool_end_ += static_cast<int64_t>(stream.size());
      return;
    }
    // No temporary file, or no room in it: the stream stays in memory, as a small one.
  }
  entry.held = std::move(stream);
}

bool StreamStore::Take(std::size_t k, std::vector<uint8_t>& stream) {
  Entry& entry = entries_[k];
  // A held stream is moved out, so a second Take of the same index gets it empty.
  if (entry.offset < 0) {
    stream = std::move(entry.held);
    return true;
  }
  stream.resize(entry.size);
  std::lock_guard lock(mutex_);
  // Seek and read happen under one lock so that no other thread moves the position between them.
  return std::fseek(spool_.get(), entry.offset, SEEK_SET) == 0 &&
         std::fread(stream.data(), 1, stream.size(), spool_.get()) == stream.size();
}

}  // namespace korvant
