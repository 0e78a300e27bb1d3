/*
 * Keeps the compressed streams in one shared temporary file plus in-memory tails. Append writes
 * each piece at the end of the spool under the mutex and records its offset. Finish keeps the last
 * part in memory. MoveTo reads the spooled pieces back in order, then appends the held bytes. The
 * spool file is opened on first use.
 */
#include "pack/writer/stream_store.h"

#include "pack/writer/spill_file.h"

namespace korvant {

bool StreamStore::Spool(std::span<const uint8_t> piece, int64_t& offset) {
  std::lock_guard lock(mutex_);
  // If opening fails, the next piece tries again.
  if (!spool_) spool_.reset(OpenSpillFile());
  // The seek is needed because MoveTo may have left the file position elsewhere. A failed write
  // leaves spool_end_ unchanged, so any partial bytes are overwritten later.
  if (!spool_ || std::fseek(spool_.get(), spool_end_, SEEK_SET) != 0 ||
      std::fwrite(piece.data(), 1, piece.size(), spool_.get()) != piece.size()) {
    return false;
  }
  offset = spool_end_;
  spool_end_ += static_cast<int64_t>(piece.size());
  return true;
}

void StreamStore::Append(std::size_t k, std::span<const uint8_t> piece) {
  Entry& entry = entries_[k];
  entry.size += piece.size();
  int64_t offset;
  // Once a piece stays in memory, so do the later ones, to keep them in order.
  if (entry.held.empty() && Spool(piece, offset)) {
    entry.spooled.emplace_back(offset, piece.size());
  } else {
    entry.held.insert(entry.held.end(), piece.begin(), piece.end());
  }
}

void StreamStore::Finish(std::size_t k, std::vector<uint8_t> rest) {
  Entry& entry = entries_[k];
  entry.size += rest.size();
  if (entry.held.empty()) {
    entry.held = std::move(rest);
  } else {
    entry.held.insert(entry.held.end(), rest.begin(), rest.end());
  }
}

bool StreamStore::MoveTo(std::size_t k, std::string& out) {
  Entry& entry = entries_[k];
  for (const auto& [offset, size] : entry.spooled) {
    std::size_t at = out.size();
    out.resize(at + size);
    std::lock_guard lock(mutex_);
    if (std::fseek(spool_.get(), offset, SEEK_SET) != 0 || std::fread(out.data() + at, 1, size, spool_.get()) != size) {
      return false;
    }
  }
  out.append(reinterpret_cast<const char*>(entry.held.data()), entry.held.size());
  // Resetting the entry frees its memory and sets its size to zero.
  entry = Entry{};
  return true;
}

}  // namespace korvant
