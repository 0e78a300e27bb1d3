/*
 * Compresses a package's files on a pool of threads. CompressAll orders the files largest first,
 * and each thread takes the next position from a shared atomic counter. CompressFile encodes one
 * file, from memory or from its host file. StorePieces hands stream pieces to the StreamStore as
 * they are produced, and Finish stores the remainder. Errors are kept per file by its place in
 * `files`, so the failure reported is the first by that place, not the first to happen.
 */
#include "pack/writer/parallel_compress.h"

#include <algorithm>
#include <atomic>
#include <numeric>
#include <thread>

#include "pack/writer/host_file_source.h"

namespace korvant {

unsigned CompressionThreads(const CompressionOptions& options) {
  if (options.threads > 0) return options.threads;
  // hardware_concurrency may return 0 when the core count is unknown, so at least one thread is
  // used.
  return std::max(1u, std::thread::hardware_concurrency());
}

namespace {

// Hands the pieces of one stream to the store.
class StorePieces : public ByteSink {
 public:
  StorePieces(StreamStore& store, std::size_t k) : store_(store), k_(k) {}
  // Each sink writes only to its own stream k, so threads never share an entry.
  void Write(std::span<const uint8_t> bytes) override { store_.Append(k_, bytes); }

 private:
  StreamStore& store_;
  std::size_t k_;
};

}  // namespace

bool CompressFile(const PackedFile& file, const EncoderOptions& options, std::vector<uint8_t>& stream,
                  std::string& error, ByteSink* sink) {
  bool source_short = false;
  // A file with no host source is compressed from the bytes held in the model.
  if (file.source.empty()) {
    MemorySource source(std::span(reinterpret_cast<const uint8_t*>(file.data.data()), file.data.size()));
    stream = LzhufEncode(source, file.data.size(), options, source_short, sink);
    return true;
  }
  HostFileSource source(file.source);
  auto length = static_cast<std::size_t>(file.source_length);
  stream = LzhufEncode(source, length, options, source_short, sink);
  // The result depends on the source's own check against the listed length, so a file that changed
  // after listing fails here.
  return source.Check(length, error);
}

bool CompressAll(std::span<const PackedFile* const> files, const CompressionOptions& options, StreamStore& streams,
                 std::string& error, PackObserver* observer) {
  std::vector<std::string> errors(files.size());
  // The largest files first, so that no thread is left with a large one at the end.
  std::vector<std::size_t> order(files.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return files[a]->length() > files[b]->length(); });
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    // fetch_add gives each position to exactly one thread; a thread stops once the counter passes
    // the last file.
    for (std::size_t k; (k = next.fetch_add(1)) < order.size();) {
      const PackedFile& file = *files[order[k]];
      std::vector<uint8_t> rest;
      StorePieces pieces(streams, order[k]);
      // A failed file is not finished and not reported to the observer; the thread goes on to the
      // next file.
      if (!CompressFile(file, options.encoder, rest, errors[order[k]], &pieces)) continue;
      streams.Finish(order[k], std::move(rest));
      if (observer != nullptr) observer->FilePacked(file.length());
    }
  };
  // Threads are capped by the file count, and at least one is used. For example, 8 cores and 3
  // files give 3 threads: two helpers and the calling thread.
  unsigned threads = std::min<std::size_t>(CompressionThreads(options), std::max<std::size_t>(files.size(), 1));
  {
    // The jthreads join when this block ends, so the errors are read only after every file is
    // done.
    std::vector<std::jthread> helpers;
    for (unsigned t = 1; t < threads; ++t) helpers.emplace_back(work);
    work();
  }
  auto failed = std::find_if(errors.begin(), errors.end(), [](const std::string& e) { return !e.empty(); });
  if (failed == errors.end()) return true;
  error = *failed;
  return false;
}

}  // namespace korvant
