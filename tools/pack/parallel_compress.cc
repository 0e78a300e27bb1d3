/*
 * Compresses each packed file into its own stream on a pool of threads that draw file indices from
 * one shared counter. A file is read either from its bytes held in memory or from a host file read
 * in pieces, whose length is checked afterwards. Each stream and error is written to the slot of
 * the file's own index, so the result keeps the files' order whichever thread did the work.
 */
#include "pack/parallel_compress.h"

#include <algorithm>
#include <atomic>
#include <numeric>
#include <thread>

#include "pack/host_file.h"

namespace korvant {

unsigned CompressionThreads(const CompressionOptions& options) {
  if (options.threads > 0) return options.threads;
  return std::max(1u, std::thread::hardware_concurrency());
}

bool CompressFile(const PackedFile& file, const EncoderOptions& options, std::vector<uint8_t>& stream,
                  std::string& error) {
  // An empty source means the contents are held in `data`.
  if (file.source.empty()) {
    stream = LzhufEncode(std::span(reinterpret_cast<const uint8_t*>(file.data.data()), file.data.size()), options);
    return true;
  }
  HostFileSource source(file.source);
  auto length = static_cast<std::size_t>(file.source_length);
  bool source_short = false;
  // The verdict comes from `Check`, which compares what was read with the length taken earlier,
  // not from `source_short`.
  stream = LzhufEncode(source, length, options, source_short);
  return source.Check(length, error);
}

bool CompressAll(std::span<const PackedFile* const> files, const CompressionOptions& options,
                 std::vector<std::vector<uint8_t>>& streams, std::string& error, PackObserver* observer) {
  streams.assign(files.size(), {});
  std::vector<std::string> errors(files.size());
  // The largest files first, so that no thread is left with a large one at the end.
  std::vector<std::size_t> order(files.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return files[a]->length() > files[b]->length(); });
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    // fetch_add hands each position to exactly one thread; a thread stops once the counter has
    // passed the last file.
    for (std::size_t k; (k = next.fetch_add(1)) < order.size();) {
      const PackedFile& file = *files[order[k]];
      // A failure leaves its message in that file's slot, the observer is not told, and the thread
      // goes on with the remaining files.
      if (!CompressFile(file, options.encoder, streams[order[k]], errors[order[k]])) continue;
      if (observer != nullptr) observer->FilePacked(file.length());
    }
  };
  // Never more threads than files, and at least one: 8 threads asked with 3 files gives 3, and no
  // files gives 1, whose loop finds nothing to do.
  unsigned threads = std::min<std::size_t>(CompressionThreads(options), std::max<std::size_t>(files.size(), 1));
  {
    // The jthreads join when this block ends, so every slot is filled before the errors are read.
    std::vector<std::jthread> helpers;
    for (unsigned t = 1; t < threads; ++t) helpers.emplace_back(work);
    // The calling thread works too, which is why only threads - 1 helpers are started.
    work();
  }
  // The first error in file order is reported, not the first in time.
  auto failed = std::find_if(errors.begin(), errors.end(), [](const std::string& e) { return !e.empty(); });
  if (failed == errors.end()) return true;
  error = *failed;
  return false;
}

}  // namespace korvant
