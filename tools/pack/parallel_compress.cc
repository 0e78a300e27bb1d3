#include "pack/parallel_compress.h"

#include <algorithm>
#include <atomic>
#include <numeric>
#include <thread>

namespace korvant {

unsigned CompressionThreads(const CompressionOptions& options) {
  if (options.threads > 0) return options.threads;
  return std::max(1u, std::thread::hardware_concurrency());
}

std::vector<std::vector<uint8_t>> CompressAll(std::span<const std::string_view> items,
                                              const CompressionOptions& options, PackObserver* observer) {
  std::vector<std::vector<uint8_t>> streams(items.size());
  // The largest items first, so that no thread is left with a large one at the end.
  std::vector<std::size_t> order(items.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return items[a].size() > items[b].size(); });
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    for (std::size_t k; (k = next.fetch_add(1)) < order.size();) {
      std::string_view item = items[order[k]];
      streams[order[k]] = LzhufEncode(std::span(reinterpret_cast<const uint8_t*>(item.data()), item.size()),
                                      options.encoder);
      if (observer != nullptr) observer->FilePacked(static_cast<int64_t>(item.size()));
    }
  };
  unsigned threads = std::min<std::size_t>(CompressionThreads(options), std::max<std::size_t>(items.size(), 1));
  std::vector<std::jthread> helpers;
  for (unsigned t = 1; t < threads; ++t) helpers.emplace_back(work);
  work();
  return streams;
}

}  // namespace korvant
