// The checksum's cost: SHA-256 of a 100 MB buffer, as a volume is checked (MB=.../s, 10^6
// bytes per second), through the library call the packer and the checks use, at once and in
// the 1 MiB pieces in which files are read. BLAKE2b-512 beside it, which a signature hashes.

#include <benchmark/benchmark.h>

#include <vector>

#include "integrity/blake2b.h"
#include "integrity/sha256.h"

namespace korvant {
namespace {

const std::vector<uint8_t>& Volume() {
  static const std::vector<uint8_t> bytes = [] {
    std::vector<uint8_t> data(100'000'000);
    uint32_t seed = 1;
    for (uint8_t& byte : data) {
      seed = seed * 1103515245u + 12345u;
      byte = static_cast<uint8_t>(seed >> 23);
    }
    return data;
  }();
  return bytes;
}

void SetRate(benchmark::State& state, std::size_t bytes) {
  state.counters["MB"] = benchmark::Counter(static_cast<double>(bytes) * 1e-6, benchmark::Counter::kIsIterationInvariantRate);
}

void Sha256Whole(benchmark::State& state) {
  const std::vector<uint8_t>& volume = Volume();
  for (auto _ : state) benchmark::DoNotOptimize(Sha256Of(volume));
  SetRate(state, volume.size());
}
BENCHMARK(Sha256Whole)->Unit(benchmark::kMillisecond);

void Sha256InPieces(benchmark::State& state) {
  const std::vector<uint8_t>& volume = Volume();
  constexpr std::size_t kPiece = 1 << 20;
  for (auto _ : state) {
    Sha256Hasher hasher;
    for (std::size_t at = 0; at < volume.size(); at += kPiece) {
      hasher.Update(std::span<const uint8_t>(volume).subspan(at, std::min(kPiece, volume.size() - at)));
    }
    benchmark::DoNotOptimize(hasher.Finish());
  }
  SetRate(state, volume.size());
}
BENCHMARK(Sha256InPieces)->Unit(benchmark::kMillisecond);

void Blake2b512(benchmark::State& state) {
  const std::vector<uint8_t>& volume = Volume();
  for (auto _ : state) benchmark::DoNotOptimize(Blake2b512Of(volume));
  SetRate(state, volume.size());
}
BENCHMARK(Blake2b512)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace korvant

BENCHMARK_MAIN();
