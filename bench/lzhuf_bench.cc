// Decode and encode throughput (MB=.../s, 10^6 bytes of unpacked data per second) and the
// compression ratio (compressed / unpacked) on two corpora made from files of this machine:
// "text" from /usr/share/doc and /usr/share/common-licenses, "binary" from /usr/bin.
// Every run prints the corpus sizes first; compare runs with --benchmark_format=csv.
// bench/codec_compare.sh sets the whole programs beside the -lh1- peers.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "bench_corpus.h"
#include "discarding_hooks.h"
#include "pack/encoder/lzhuf_encoder.h"
#include "codec/lzhuf_decoder.h"

namespace korvant {
namespace {

using bench::Corpus;
using bench::CorpusName;
using bench::Data;
using bench::DiscardingHooks;

void SetFigures(benchmark::State& state, std::size_t unpacked, std::size_t compressed) {
  state.SetLabel(CorpusName(static_cast<int>(state.range(0))));
  state.counters["MB"] = benchmark::Counter(static_cast<double>(unpacked) * 1e-6,
                                              benchmark::Counter::kIsIterationInvariantRate);
  state.counters["ratio"] = static_cast<double>(compressed) / static_cast<double>(unpacked);
}

void Encode(benchmark::State& state, EncoderOptions options) {
  const Data& input = Corpus(static_cast<int>(state.range(0)));
  std::size_t compressed = 0;
  for (auto _ : state) {
    Data stream = LzhufEncode(input, options);
    compressed = stream.size();
    benchmark::DoNotOptimize(stream.data());
  }
  SetFigures(state, input.size(), compressed);
}

void BM_EncodeDefault(benchmark::State& state) { Encode(state, {}); }
void BM_EncodeFast(benchmark::State& state) { Encode(state, kFastEncoderOptions); }
void BM_EncodeGreedy(benchmark::State& state) { Encode(state, {EncoderOptions::Parse::kGreedy, 16}); }

void BM_Decode(benchmark::State& state) {
  const Data& input = Corpus(static_cast<int>(state.range(0)));
  const Data stream = LzhufEncode(input);
  if (DecodeInMemory(stream, static_cast<int32_t>(input.size())) != input) {
    state.SkipWithError("the round trip does not give the corpus back");
    return;
  }
  LzhufDecoder decoder;
  for (auto _ : state) {
    DiscardingHooks hooks(stream);
    decoder.DecodeItem(static_cast<int32_t>(stream.size()), static_cast<int32_t>(input.size()), hooks);
    benchmark::DoNotOptimize(hooks.checksum());
  }
  SetFigures(state, input.size(), stream.size());
}

BENCHMARK(BM_Decode)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodeDefault)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodeFast)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodeGreedy)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace korvant

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  std::printf("corpora: text %zu bytes, binary %zu bytes\n", korvant::Corpus(0).size(),
              korvant::Corpus(1).size());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
